// Fuzz target: a byte-driven sequence of calls on the drawing interface,
// painted on a bitmap page and encoded. The bytes choose the calls and their
// values (ByteReader): pens with dash arrays, solid, gradient and pattern
// fills, paths, clips of many paths, matrices, fonts and text, images and
// fragments. Documented refusals (Core::Exception) are part of the
// interface; anything else, and unbounded time or memory, is a fault.
#include "support/ByteReader.h"
#include "support/PlatformSession.h"

#include "Core/ByteArray.h"
#include "Core/Exception.h"
#include "Core/IO/MemoryStream.h"
#include "Core/String.h"
#include "Drawing/Brush.h"
#include "Drawing/Color.h"
#include "Drawing/Font.h"
#include "Drawing/GradientBrush.h"
#include "Drawing/Image.h"
#include "Drawing/ImageEncodingProperties.h"
#include "Drawing/Path.h"
#include "Drawing/PatternBrush.h"
#include "Drawing/Stroke.h"
#include "raster/BitmapOutputContext.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Core::SmartPtr;
using Drawing::IOutputContext;

// Calls per input and nesting of tiles and fragments: the input's length
// bounds the number of calls, the counts inside a call are the fuzzer's.
constexpr int kMaxCalls = 200;
constexpr int kMaxDepth = 2;

SmartPtr<Drawing::Color> colorFrom(Fuzz::ByteReader& in) {
    const std::uint8_t r = in.byte();
    const std::uint8_t g = in.byte();
    const std::uint8_t b = in.byte();
    return SmartPtr<Drawing::Color>(new Drawing::RGBColor(r, g, b));
}

// Path commands, stops, clip paths and repeats an input may ask for in all:
// enough for each hostile case (a hundred thousand stops, tens of thousands
// of clip paths or segments) and few enough that building the calls never
// costs more than the library's work on them should.
constexpr int kItemBudget = 1 << 18;
constexpr int kItemsPerCall = 32;

// With PLENZO_FUZZ_CAP_KNOWN set, the sizes in which the known faults of
// unbounded work grow (fuzz/known-faults.txt) are capped: clip paths,
// gradient stops, dash lengths, the size of coordinates. An input that
// exceeds the run's limits without the caps and keeps within them with the
// caps is one of the known faults, whatever its stack showed.
bool capKnown() {
    static const bool capped = std::getenv("PLENZO_FUZZ_CAP_KNOWN") != nullptr;
    return capped;
}

int capped(int value, int cap) {
    return capKnown() ? std::min(value, cap) : value;
}

float cappedNumber(float value) {
    if (!capKnown()) {
        return value;
    }
    return std::isfinite(value) ? std::clamp(value, -1e4f, 1e4f) : 0.0f;
}

class Budget {
public:
    int take(int wanted) {
        const int granted = std::min(wanted, left);
        left -= granted;
        return granted;
    }

private:
    int left = kItemBudget;
};

SmartPtr<Drawing::Path> pathFrom(Fuzz::ByteReader& in, Budget& budget) {
    SmartPtr<Drawing::Path> path(new Drawing::Path());
    switch (in.choice(3)) {
    case 0: {
        // Commands one by one.
        const int n = budget.take(in.count(12));
        for (int i = 0; i < n; ++i) {
            switch (in.choice(4)) {
            case 0: {
                const auto p = in.numbers<2>();
                path->moveTo(p[0], p[1]);
                break;
            }
            case 1: {
                const auto p = in.numbers<2>();
                path->lineTo(p[0], p[1]);
                break;
            }
            case 2: {
                const auto p = in.numbers<6>();
                path->curveTo(p[0], p[1], p[2], p[3], p[4], p[5]);
                break;
            }
            default:
                path->close();
                break;
            }
        }
        break;
    }
    case 1: {
        // A star polygon: n points stepping by k around a circle, which
        // crosses itself for every k > 1 (a few bytes, many crossings).
        // Up to 2^14 points: a self-crossing outline's cost grows with its
        // crossings in any rasteriser, so larger ones only measure that.
        const int n = budget.take(in.count(14)) + 3;
        const int k = in.choice(8) + 1;
        const auto [cx, cy, r] = in.numbers<3>();
        path->moveTo(cx + r, cy);
        for (int i = 1; i < n; ++i) {
            const double a = 6.283185307179586 * static_cast<double>(i * k % n) / n;
            path->lineTo(cx + r * static_cast<float>(std::cos(a)),
                         cy + r * static_cast<float>(std::sin(a)));
        }
        path->close();
        break;
    }
    default: {
        // Many small overlapping triangles.
        const int n = budget.take(in.count(14));
        const float step = in.number();
        for (int i = 0; i < n; ++i) {
            const float x = static_cast<float>(i % 97) * step;
            const float y = static_cast<float>(i % 89) * step;
            path->moveTo(x, y).lineTo(x + 20.0f, y + 3.0f).lineTo(x + 5.0f, y + 20.0f).close();
        }
        break;
    }
    }
    return path;
}

SmartPtr<Drawing::Brush> gradientFrom(Fuzz::ByteReader& in, Budget& budget) {
    const int units = in.choice(2);
    const int spread = in.choice(3);
    SmartPtr<Drawing::GradientBrush> gradient;
    if (in.flag()) {
        const auto v = in.numbers<4>();
        gradient = SmartPtr<Drawing::GradientBrush>(
            new Drawing::LinearGradientBrush(v[0], v[1], v[2], v[3], units, spread));
    } else {
        const auto v = in.numbers<3>();
        gradient = SmartPtr<Drawing::GradientBrush>(
            new Drawing::RadialGradientBrush(v[0], v[1], v[2], units, spread));
    }
    const int stops = budget.take(capped(in.count(17), 64));
    if (in.flag()) {
        // Evenly spaced stops of two alternating colours: a hundred thousand
        // of them cost the input a few bytes.
        const SmartPtr<Drawing::Color> colors[2] = {colorFrom(in), colorFrom(in)};
        const float opacity = in.unit();
        for (int i = 0; i < stops; ++i) {
            gradient->addStop(static_cast<float>(i) / static_cast<float>(std::max(stops - 1, 1)),
                              colors[i % 2], opacity);
        }
    } else {
        for (int i = 0; i < stops; ++i) {
            const float offset = in.number();
            const SmartPtr<Drawing::Color> color = colorFrom(in);
            gradient->addStop(offset, color, in.unit());
        }
    }
    if (in.flag()) {
        const auto m = in.numbers<6>();
        gradient->setMatrix(Drawing::Matrix(m[0], m[1], m[2], m[3], m[4], m[5]));
    }
    return gradient;
}

class Program {
public:
    explicit Program(Fuzz::ByteReader& input) : in(input) {}

    // The page runs calls until the input ends; a tile or fragment first
    // reads how many calls it holds.
    void run(IOutputContext& context, int depth) {
        const int calls = depth == 0 ? kMaxCalls : in.choice(9);
        for (int i = 0; i < calls && !in.atEnd(); ++i) {
            try {
                call(context, depth);
            } catch (const Core::Exception&) {
                // A refusal the interface documents; the page goes on.
            }
        }
    }

private:
    SmartPtr<Drawing::Brush> brushFrom(IOutputContext& context, int depth) {
        switch (in.choice(4)) {
        case 0: {
            const SmartPtr<Drawing::Color> color = colorFrom(in);
            return SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(color, in.unit() * 1.2f));
        }
        case 1:
            return gradientFrom(in, budget);
        case 2: {
            if (depth >= kMaxDepth) {
                return nullptr;
            }
            const int w = in.choice(64) + 1;
            const int h = in.choice(64) + 1;
            SmartPtr<IOutputContext> tile =
                context.createPatternOutputContext(static_cast<float>(w), static_cast<float>(h));
            run(*tile, depth + 1);
            const auto origin = in.numbers<2>();
            return SmartPtr<Drawing::Brush>(
                new Drawing::PatternBrush(tile, origin[0], origin[1], in.unit()));
        }
        default:
            return nullptr;
        }
    }

    void call(IOutputContext& context, int depth) {
        // Every call costs items too: at most 8192 calls per input, enough
        // to pile up state, few enough that the calls' fixed costs under
        // the sanitizers stay within the run's time limit.
        if (budget.take(kItemsPerCall) < kItemsPerCall) {
            return;
        }
        const int kind = in.choice(14);
        static const bool tracing = std::getenv("PLENZO_FUZZ_TRACE") != nullptr;
        std::string numbers;
        in.trace = tracing ? &numbers : nullptr;
        if (tracing) {
            // Which calls an input makes, for a look at one that fails.
            static const char* const kNames[] = {
                "setStroke",     "setFill",     "setClip",     "setTransform", "drawLine",
                "drawRectangle", "drawEllipse", "drawPath",    "setFont",      "drawText",
                "drawImage",     "fragment",    "setProperty", "repeat"};
            std::fprintf(stderr, "%*s%s (%zu bytes left)\n", 2 * depth, "", kNames[kind],
                         in.remaining());
        }
        struct TraceLine {
            std::string& numbers;
            int depth;
            ~TraceLine() {
                if (tracing && !numbers.empty()) {
                    std::fprintf(stderr, "%*s  numbers:%s\n", 2 * depth, "", numbers.c_str());
                }
            }
        } traceLine{numbers, depth};
        switch (kind) {
        case 0: {
            const SmartPtr<Drawing::Brush> brush = brushFrom(context, depth);
            const float opacity = in.unit();
            const float thickness = cappedNumber(in.number());
            SmartPtr<Drawing::Stroke> stroke(new Drawing::Stroke(brush, opacity, thickness));
            Core::Vector<float> dashes;
            const int n = in.count(4);
            for (int i = 0; i < n; ++i) {
                const float dash = in.number();
                dashes.add(capKnown() && !(std::fabs(dash) >= 0.5f) ? 0.5f : cappedNumber(dash));
            }
            stroke->setDashArray(dashes);
            stroke->setDashOffset(in.number());
            stroke->setDashCap(static_cast<Drawing::LineCap>(in.choice(4)));
            stroke->setLineJoin(static_cast<Drawing::LineJoin>(in.choice(3)));
            stroke->setMiterLimit(in.number());
            context.setStroke(in.choice(8) == 0 ? nullptr : stroke);
            break;
        }
        case 1:
            context.setFill(brushFrom(context, depth));
            break;
        case 2: {
            Core::Vector<SmartPtr<Drawing::Path>> paths;
            // A few distinct paths, repeated in turn up to the count: a few
            // bytes make a clip of thousands of paths.
            const int n = budget.take(capped(in.count(15), 8));
            const int distinct = in.choice(4) + 1;
            std::vector<SmartPtr<Drawing::Path>> made;
            for (int i = 0; i < distinct; ++i) {
                made.push_back(pathFrom(in, budget));
            }
            for (int i = 0; i < std::max(n, 1); ++i) {
                paths.add(made[static_cast<std::size_t>(i % distinct)]);
            }
            context.setClip(paths);
            break;
        }
        case 3: {
            const auto m = in.numbers<6>();
            context.setTransform(Drawing::Matrix(m[0], m[1], m[2], m[3], m[4], m[5]));
            break;
        }
        case 4: {
            const auto v = in.numbers<4>();
            context.drawLine(v[0], v[1], v[2], v[3]);
            break;
        }
        case 5: {
            const auto v = in.numbers<6>();
            context.drawRectangle(v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        }
        case 6: {
            const auto v = in.numbers<4>();
            context.drawEllipse(v[0], v[1], v[2], v[3]);
            break;
        }
        case 7:
            context.drawPath(pathFrom(in, budget));
            break;
        case 8: {
            static const char16_t* const kFamilies[] = {u"DejaVu Sans",    u"Liberation Serif",
                                                        u"Nimbus Mono PS", u"Wingdings",
                                                        u"No Such Family", u""};
            const char16_t* family = kFamilies[in.choice(6)];
            const float size = in.number();
            const auto style = static_cast<Drawing::Font::FontStyle>(in.choice(3));
            const auto weight = static_cast<Drawing::Font::FontWeight>(in.choice(6));
            context.setFont(
                SmartPtr<Drawing::Font>(new Drawing::Font(family, size, style, weight)));
            break;
        }
        case 9: {
            const std::string text = in.bytes(in.choice(24));
            const int flags = in.choice(4);
            const auto v = in.numbers<3>();
            context.drawText(Core::String::fromUtf8(text), flags, v[0], v[1], v[2], in.flag());
            break;
        }
        case 10: {
            const int w = in.choice(16) + 1;
            const int h = in.choice(16) + 1;
            Core::ByteArray pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                pixels.ptr()[i] = in.byte();
            }
            const SmartPtr<Drawing::ColorSpace> space =
                in.flag() ? Drawing::ColorSpace::rgb() : Drawing::ColorSpace::cmyk();
            const auto format = static_cast<Drawing::ImageFormat>(in.choice(6));
            SmartPtr<Drawing::Image> image(
                new Drawing::Image(w, h, pixels, space, format, in.flag()));
            const auto v = in.numbers<4>();
            context.drawImage(image, v[0], v[1], v[2], v[3], in.choice(3));
            break;
        }
        case 11: {
            if (depth >= kMaxDepth) {
                break;
            }
            const int w = in.choice(128) + 1;
            const int h = in.choice(128) + 1;
            SmartPtr<IOutputContext> fragment =
                context.createDocumentFragment(static_cast<float>(w), static_cast<float>(h));
            run(*fragment, depth + 1);
            context.drawDocumentFragment(fragment);
            break;
        }
        case 12:
            context.setProperty(Drawing::DrawingProperty{in.choice(3), in.choice(4)});
            break;
        default: {
            // The same call again and again, on the same bytes: clips and
            // fills that pile up. No repeats inside a repeat.
            if (repeating) {
                break;
            }
            const int times = budget.take(in.count(15));
            const Fuzz::ByteReader start = in;
            repeating = true;
            for (int i = 0; i < times; ++i) {
                in = start;
                try {
                    call(context, depth);
                } catch (const Core::Exception&) {
                }
            }
            repeating = false;
            break;
        }
        }
    }

    Fuzz::ByteReader& in;
    Budget budget;
    bool repeating = false;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::startPlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::ByteReader in(data, size);
    in.filter = cappedNumber;
    Drawing::ImageEncodingProperties properties;
    properties.smoothing.value = in.choice(3);
    properties.transparentBackground = in.flag();
    static const char16_t* const kTypes[] = {u"image/png", u"image/bmp", u"image/gif"};
    const Core::String mime(kTypes[in.choice(3)]);
    const float width = static_cast<float>(in.choice(240) + 16);
    const float height = static_cast<float>(in.choice(240) + 16);
    try {
        SmartPtr<Core::IO::MemoryStream> stream(new Core::IO::MemoryStream());
        SmartPtr<IOutputContext> context(
            new Drawing::GDIPLUS::BitmapOutputContext(mime, stream, properties, -1));
        context->startDocument();
        context->startPage(Drawing::SizeF(width, height));
        Program(in).run(*context, 0);
        context->endPage();
        context->endDocument();
        Fuzz::keepPage(stream->bytes());
    } catch (const Core::Exception&) {
    }
    return 0;
}
