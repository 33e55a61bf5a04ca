/*
 * Decides whether PDF page content draws with a blend mode other than the normal one. For a set of
 * resources it first collects the names of graphics states that blend, then searches the content
 * streams for a gs operator using one of them, and then descends into the forms and patterns
 * listed there, which go through the same steps. One Scan object serves a whole query, so its set
 * of visited references and its byte count span every level. Running into the object or byte limit
 * answers true, so very large content is treated as blending.
 */
#include "BlendModeUse.h"

#include "Object.h"
#include "XRef.h"

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace PdfRender {

namespace {

constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxObjects = 4096;
// 64 MiB, summed over all streams of one query.
constexpr std::size_t kMaxContentBytes = std::size_t{64} << 20;

// A blend mode is a name or an array of names; one blending name anywhere in an array is enough,
// so [/Normal /Multiply] counts. A missing entry is neither kind and gives false.
bool blends(const Object& mode) {
    if (mode.isName()) {
        return std::strcmp(mode.getName(), "Normal") != 0 &&
               std::strcmp(mode.getName(), "Compatible") != 0;
    }
    if (mode.isArray()) {
        for (int i = 0; i < mode.arrayGetLength(); ++i) {
            if (blends(mode.arrayGet(i))) {
                return true;
            }
        }
    }
    return false;
}

class Scan {
public:
    explicit Scan(XRef* x) : xref(x) {}

    // Content streams drawn with these resources.
    bool content(const std::vector<const Object*>& streams, Dict* resources, int depth) {
        // Depth 0 is the page itself and 16 the deepest level searched. Without the limit, nested
        // direct objects would be bounded by nothing else, as only references are remembered.
        if (resources == nullptr || depth > kMaxDepth) {
            return false;
        }
        // Collected first because it is cheap: when no state blends, the stream bytes are not read
        // at this level.
        const std::set<std::string> names = blendingStates(resources, depth);
        if (!names.empty() && setsAny(streams, names)) {
            return true;
        }
        // Whatever the resources list is followed, whether or not the content streams mention it.
        return containers(resources->lookup("XObject"), resources, depth) ||
               containers(resources->lookup("Pattern"), resources, depth);
    }

private:
    // An entry not met before; its reference, when it has one, is noted.
    bool first(const Object& entry) {
        if (!entry.isRef()) {
            return true;
        }
        // insert reports whether the pair is new. An object that is shared, or that refers back to
        // itself, is therefore entered once and cannot cause endless recursion.
        const Ref r = entry.getRef();
        return seen.insert({r.num, r.gen}).second;
    }

    // The names of the resources' states that blend; a state whose soft mask
    // blends inside counts as one.
    std::set<std::string> blendingStates(Dict* resources, int depth) {
        std::set<std::string> names;
        Object states = resources->lookup("ExtGState");
        if (!states.isDict()) {
            return names;
        }
        for (int i = 0; i < states.dictGetLength(); ++i) {
            Object state = states.dictGetVal(i);
            if (!state.isDict()) {
                continue;
            }
            bool blending = blends(state.dictLookup("BM"));
            if (!blending) {
                Object mask = state.dictLookup("SMask");
                if (mask.isDict()) {
                    // Looked up without resolving, because first needs the reference itself. Only
                    // a group not met before is then fetched and searched.
                    const Object& group = mask.dictLookupNF("G");
                    blending = first(group) && form(group.fetch(xref), resources, depth);
                }
            }
            if (blending) {
                names.insert(states.dictGetKey(i));
            }
        }
        return names;
    }

    // Whether any "/Name gs" of the streams names one of names.
    bool setsAny(const std::vector<const Object*>& streams, const std::set<std::string>& names) {
        // Kept across the loop over streams, so a name at the end of one content part still pairs
        // with a gs at the start of the next.
        std::string last;
        std::string token;
        for (const Object* stream : streams) {
            if (!stream->isStream()) {
                continue;
            }
            Object copy = stream->copy();
            copy.streamReset();
            unsigned char buffer[4096];
            int n = 0;
            while ((n = copy.streamGetChars(sizeof buffer, buffer)) > 0) {
                bytes += static_cast<std::size_t>(n);
                // Gives up with true, leaving the rest unread.
                if (bytes > kMaxContentBytes) {
                    copy.streamClose();
                    return true;
                }
                for (int i = 0; i < n; ++i) {
                    const unsigned char c = buffer[i];
                    // strchr also matches the terminating zero of its string, so a zero byte
                    // counts as a delimiter, in line with PDF's white space.
                    const bool delimiter = std::isspace(c) != 0 || std::strchr("()<>[]{}%", c);
                    // A slash ends a token in progress as well as starting one, so "/A/B" splits
                    // in two. For "/GS1 gs " the first space stores "GS1" in last and the second
                    // finds the token "gs" and looks that name up.
                    if (!delimiter && !(c == '/' && !token.empty())) {
                        token += static_cast<char>(c);
                        continue;
                    }
                    if (!token.empty()) {
                        if (token == "gs" && !last.empty() && names.count(last) != 0) {
                            copy.streamClose();
                            return true;
                        }
                        // A name is kept without its slash; other tokens
                        // are kept empty.
                        last.clear();
                        if (token[0] == '/') {
                            last.append(token, 1, std::string::npos);
                        }
                        token.clear();
                    }
                    // The slash that closed the previous token is the first character of the next
                    // one.
                    if (c == '/') {
                        token.push_back('/');
                    }
                }
            }
            copy.streamClose();
        }
        return false;
    }

    // A form or tiling pattern (its own resources, or those it inherits),
    // or a shading pattern's state.
    bool form(const Object& object, Dict* inherited, int depth) {
        if (seen.size() > kMaxObjects) {
            return true;
        }
        // A plain dictionary has no content stream to search, so only the blend mode of its own
        // graphics state matters.
        if (object.isDict()) {
            Object state = object.dictLookup("ExtGState");
            return state.isDict() && blends(state.dictLookup("BM"));
        }
        if (!object.isStream()) {
            return false;
        }
        // A stream without a Resources dictionary is read with those of the content that uses it.
        // This call is the one place where the depth grows.
        Object res = object.streamGetDict()->lookup("Resources");
        return content({&object}, res.isDict() ? res.getDict() : inherited, depth + 1);
    }

    bool containers(const Object& dict, Dict* resources, int depth) {
        if (!dict.isDict()) {
            return false;
        }
        for (int i = 0; i < dict.dictGetLength(); ++i) {
            // Taken unresolved so that first can see a reference; fetch then loads the object only
            // if it is new.
            const Object& entry = dict.dictGetValNF(i);
            if (first(entry) && form(entry.fetch(xref), resources, depth)) {
                return true;
            }
        }
        return false;
    }

    XRef* xref;
    // Object and generation numbers of the references entered so far; its size is also what
    // kMaxObjects limits.
    std::set<std::pair<int, int>> seen;
    std::size_t bytes = 0;
};

} // namespace

// Page contents may be one stream or an array of streams, which are searched as one sequence.
bool contentUsesBlendModes(XRef* xref, const Object& contents, Dict* resources) {
    std::vector<Object> parts;
    std::vector<const Object*> streams;
    if (contents.isArray()) {
        for (int i = 0; i < contents.arrayGetLength(); ++i) {
            parts.push_back(contents.arrayGet(i));
        }
        // Pointers are taken only once parts is complete, because a growing vector moves its
        // elements and would leave earlier pointers dangling.
        for (const Object& part : parts) {
            streams.push_back(&part);
        }
    } else {
        streams.push_back(&contents);
    }
    // A fresh Scan for each call, so limits and visited objects do not carry over from one page to
    // another.
    return Scan(xref).content(streams, resources, 0);
}

} // namespace PdfRender
