#include "BlendModeUse.h"

#include "Object.h"
#include "XRef.h"

#include <cstring>
#include <set>
#include <utility>

namespace PdfRender {

namespace {

constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxObjects = 4096;

class Scan {
public:
    explicit Scan(XRef* x) : xref(x) {}

    bool resources(Dict* dict, int depth) {
        if (dict == nullptr || depth > kMaxDepth || seen.size() > kMaxObjects) {
            return false;
        }
        return states(dict->lookup("ExtGState"), depth) ||
               containers(dict->lookup("XObject"), depth) ||
               containers(dict->lookup("Pattern"), depth);
    }

private:
    // An entry not met before; its reference, when it has one, is noted.
    bool first(const Object& entry) {
        if (!entry.isRef()) {
            return true;
        }
        const Ref r = entry.getRef();
        return seen.insert({r.num, r.gen}).second;
    }

    static bool blends(const Object& mode) {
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

    bool states(const Object& dict, int depth) {
        if (!dict.isDict()) {
            return false;
        }
        for (int i = 0; i < dict.dictGetLength(); ++i) {
            const Object& entry = dict.dictGetValNF(i);
            if (!first(entry)) {
                continue;
            }
            Object state = entry.fetch(xref);
            if (!state.isDict()) {
                continue;
            }
            if (blends(state.dictLookup("BM"))) {
                return true;
            }
            Object mask = state.dictLookup("SMask");
            if (mask.isDict() && contained(mask.dictLookupNF("G"), depth)) {
                return true;
            }
        }
        return false;
    }

    bool containers(const Object& dict, int depth) {
        if (!dict.isDict()) {
            return false;
        }
        for (int i = 0; i < dict.dictGetLength(); ++i) {
            if (contained(dict.dictGetValNF(i), depth)) {
                return true;
            }
        }
        return false;
    }

    // A form, pattern or shading pattern: its resources, or its ExtGState.
    bool contained(const Object& entry, int depth) {
        if (!first(entry)) {
            return false;
        }
        Object object = entry.fetch(xref);
        Dict* dict = object.isStream() ? object.streamGetDict()
                     : object.isDict() ? object.getDict()
                                       : nullptr;
        if (dict == nullptr) {
            return false;
        }
        Object state = dict->lookup("ExtGState");
        if (state.isDict() && blends(state.dictLookup("BM"))) {
            return true;
        }
        Object res = dict->lookup("Resources");
        return res.isDict() && resources(res.getDict(), depth + 1);
    }

    XRef* xref;
    std::set<std::pair<int, int>> seen;
};

} // namespace

bool resourcesUseBlendModes(XRef* xref, Dict* resources) {
    return Scan(xref).resources(resources, 0);
}

} // namespace PdfRender
