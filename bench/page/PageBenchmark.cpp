// The library against raw Cairo on the same page, in one run: the ratio of
// their times is what the speed target is about, whatever the machine.
#include "../GdiplusSession.h"
#include "CairoBaseline.h"
#include "PageScene.h"

#include "Core/IO/MemoryStream.h"
#include "Drawing/Brush.h"
#include "Drawing/Path.h"
#include "Drawing/Stroke.h"
#include "platform/Gdiplus.h"
#include "raster/BitmapOutputContext.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

namespace {

using Core::SmartPtr;

// The scene as model objects, made once: the benchmark times the drawing.
struct ModelScene {
    // The three vectors run in parallel: entry i of each belongs to the same shape, so they must
    // be filled together.
    std::vector<SmartPtr<Drawing::Path>> paths;
    std::vector<SmartPtr<Drawing::Brush>> fills;
    std::vector<SmartPtr<Drawing::Stroke>> strokes;
};

const ModelScene& modelScene() {
    // The lambda runs on the first call only; later calls return the same objects, so iterations
    // after that do not pay for building them.
    static const ModelScene scene = [] {
        ModelScene s;
        for (const Bench::ScenePath& p : Bench::pageScene()) {
            SmartPtr<Drawing::Path> path(new Drawing::Path());
            path->moveTo(p.start.x, p.start.y);
            // The same grouping of three points per curve as in the Cairo baseline, so that both
            // sides draw the same outline.
            for (std::size_t i = 0; i + 2 < p.curves.size(); i += 3) {
                path->curveTo(p.curves[i].x, p.curves[i].y, p.curves[i + 1].x, p.curves[i + 1].y,
                              p.curves[i + 2].x, p.curves[i + 2].y);
            }
            path->close();
            s.paths.push_back(path);
            s.fills.push_back(SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(
                SmartPtr<Drawing::Color>(new Drawing::RGBColor(p.fill[0], p.fill[1], p.fill[2])),
                p.fillOpacity)));
            s.strokes.push_back(SmartPtr<Drawing::Stroke>(
                new Drawing::Stroke(SmartPtr<Drawing::Color>(new Drawing::RGBColor(
                                        p.stroke[0], p.stroke[1], p.stroke[2])),
                                    p.strokeWidth)));
        }
        return s;
    }();
    return scene;
}

// The stroke scene as model strokes, made once.
const std::vector<SmartPtr<Drawing::Stroke>>& modelStrokes() {
    // Keeps the order of strokeScene, because renderWithLibrary pairs entry i here with the end
    // points of line i there.
    static const std::vector<SmartPtr<Drawing::Stroke>> strokes = [] {
        std::vector<SmartPtr<Drawing::Stroke>> out;
        Core::Vector<float> dash;
        dash.push_back(Bench::kSceneDash[0]);
        dash.push_back(Bench::kSceneDash[1]);
        Core::Vector<float> tiny;
        tiny.push_back(Bench::kTinyDash[0]);
        tiny.push_back(Bench::kTinyDash[1]);
        for (const Bench::SceneStroke& s : Bench::strokeScene()) {
            SmartPtr<Drawing::Stroke> stroke(new Drawing::Stroke(
                SmartPtr<Drawing::Color>(new Drawing::RGBColor(s.color[0], s.color[1], s.color[2])),
                s.opacity, s.width));
            // An undashed stroke gets no dash array at all; tiny has a say only when dashed is
            // set, as in the baseline.
            if (s.dashed) {
                stroke->setDashArray(s.tiny ? tiny : dash);
            }
            out.push_back(stroke);
        }
        return out;
    }();
    return strokes;
}

const char16_t* mimeOf(Bench::Encoding encoding) {
    switch (encoding) {
    case Bench::Encoding::Png:
        return u"image/png";
    case Bench::Encoding::TiffLzw:
        return u"image/tiff";
    case Bench::Encoding::Jpeg90:
        return u"image/jpeg";
    }
    // Reached only by a value outside the enumerators; it gives the function a result on every
    // path.
    return u"image/png";
}

// With PAGE_BENCHMARK_DUMP set to a folder, each variant's last output is
// written there, for a look at what was measured.
void dumpIfAsked(const char* who, Bench::Encoding encoding,
                 const std::vector<std::uint8_t>& bytes) {
    // Callers run this inside their timed loops, so with the variable set the measured times
    // include the file writing. Unset, it costs one lookup.
    const char* folder = std::getenv("PAGE_BENCHMARK_DUMP");
    if (folder == nullptr) {
        return;
    }
    const char* extension = encoding == Bench::Encoding::Png       ? "png"
                            : encoding == Bench::Encoding::TiffLzw ? "tif"
                                                                   : "jpg";
    // For example, the folder "out" with "cairo" and Png gives "out/cairo.png". Shapes and strokes
    // pass different names so that they do not overwrite each other.
    const std::string path = std::string(folder) + "/" + who + "." + extension;
    // Opening with "wb" empties the file, so each iteration replaces the one before and the last
    // stays. A file that cannot be opened is skipped silently.
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

// Renders and encodes one page from start to finish and returns the length of the encoded file.
// The stream and context are new for each call, so nothing is carried over between iterations
// except the model objects.
std::int64_t renderWithLibrary(Bench::Encoding encoding, Bench::Scene which) {
    Drawing::ImageEncodingProperties properties;
    properties.resolutionX = Bench::kDpi;
    properties.resolutionY = Bench::kDpi;
    // Must match the quality in the baseline's writeJpeg, or the two would do different work.
    properties.jpegQuality = 90;
    properties.tiffCompression = 3; // LZW
    // Anti-aliased, as the baseline draws: GDI+'s default would be aliased.
    properties.smoothing.value = Drawing::DrawingProperty::AntiAliasingOn;
    SmartPtr<Core::IO::MemoryStream> stream(new Core::IO::MemoryStream());
    SmartPtr<Drawing::GDIPLUS::BitmapOutputContext> context(
        new Drawing::GDIPLUS::BitmapOutputContext(mimeOf(encoding), stream, properties, -1));
    // The drawing calls sit between startPage and endPage, and those between startDocument and
    // endDocument.
    context->startDocument();
    context->startPage(Drawing::SizeF(Bench::kPageWidth, Bench::kPageHeight));
    if (which == Bench::Scene::Strokes) {
        const std::vector<Bench::SceneStroke>& lines = Bench::strokeScene();
        const std::vector<SmartPtr<Drawing::Stroke>>& strokes = modelStrokes();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The context draws with the stroke set last, so it is set before each line.
            context->setStroke(strokes[i]);
            context->drawLine(lines[i].from.x, lines[i].from.y, lines[i].to.x, lines[i].to.y);
        }
    } else {
        const ModelScene& scene = modelScene();
        for (std::size_t i = 0; i < scene.paths.size(); ++i) {
            // Fill and stroke are both set before the one drawPath call, which stands for the
            // baseline's separate fill and stroke steps.
            context->setFill(scene.fills[i]);
            context->setStroke(scene.strokes[i]);
            context->drawPath(scene.paths[i]);
        }
    }
    context->endPage();
    context->endDocument();
    // The stream is read only once endDocument has returned, so that the dump and the length cover
    // the finished file.
    dumpIfAsked(which == Bench::Scene::Strokes ? "library-strokes" : "library", encoding,
                stream->bytes());
    return stream->length();
}

// The high-water mark of the whole process, which Linux reports in kilobytes. It cannot fall, so a
// case also shows the peaks of those that ran before it.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void library(benchmark::State& state, Bench::Encoding encoding,
             Bench::Scene which = Bench::Scene::Shapes) {
    // GDI+ starts at the first library case, before its timed loop, and stays up until the process
    // exits.
    static Bench::GdiplusSession platform;
    // Declared outside the loop so that the last iteration's size is there for the counter.
    std::int64_t bytes = 0;
    for (auto _ : state) {
        bytes = renderWithLibrary(encoding, which);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    // Kilobytes to megabytes: 204800 gives 200.
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes()) / 1024.0;
}

void cairoBaseline(benchmark::State& state, Bench::Encoding encoding,
                   Bench::Scene which = Bench::Scene::Shapes) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The result is made and freed within the iteration, so its allocation is part of the
        // measured time; just the size is kept for the counter.
        const std::vector<unsigned char> encoded = Bench::renderWithCairo(encoding, which);
        bytes = encoded.size();
        dumpIfAsked(which == Bench::Scene::Strokes ? "cairo-strokes" : "cairo", encoding, encoded);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes()) / 1024.0;
}

// Baselines first: the process's peak memory only grows, so each library
// figure includes what the baselines needed (an upper bound for ours).
BENCHMARK_CAPTURE(cairoBaseline, png, Bench::Encoding::Png)->Unit(benchmark::kMillisecond);
// No scene is given here, so the default argument picks the shapes.
BENCHMARK_CAPTURE(library, png, Bench::Encoding::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cairoBaseline, tiff_lzw, Bench::Encoding::TiffLzw)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(library, tiff_lzw, Bench::Encoding::TiffLzw)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cairoBaseline, jpeg90, Bench::Encoding::Jpeg90)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(library, jpeg90, Bench::Encoding::Jpeg90)->Unit(benchmark::kMillisecond);
// Thousands of short translucent and dashed strokes.
BENCHMARK_CAPTURE(cairoBaseline, strokes_png, Bench::Encoding::Png, Bench::Scene::Strokes)
    ->Unit(benchmark::kMillisecond);
// Naming the scene switches both sides to lines; the case name must differ from the shapes case to
// tell the two apart in the report.
BENCHMARK_CAPTURE(library, strokes_png, Bench::Encoding::Png, Bench::Scene::Strokes)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
