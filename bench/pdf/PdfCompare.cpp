// plenzo-pdf-compare: renders every PDF of the folders given (searched
// recursively) with plenzo-pdfrender, with pdftocairo and, for PNG, with
// MuPDF's `mutool draw` at the same resolution and reports, per file and in
// total, the time per page and the peak memory of each (measured in the same
// run, one after the other, so that their ratios hold on a noisy machine) and
// the visual difference per page against pdftocairo's pages, of ours and of
// mutool's (PSNR over RGB on white, the mean absolute difference and the
// share of pixels that differ by more than 16 levels).
//
// Needs GNU time (/usr/bin/time) for the peak memory; mutool (mupdf-tools)
// is left out when it is not installed or with --no-mutool. mutool writes no
// LZW TIFF: it runs for PNG only.
//
//   plenzo-pdf-compare --ours <plenzo-pdfrender> [--cairo <pdftocairo>]
//                      [--mutool <mutool> | --no-mutool]
//                      [--dpi 96] [--format png|tiff] [--runs N] [--work DIR]
//                      [--jobs N]   (our workers; default 1, as pdftocairo)
//                      <folders or PDF files...>
#include "OptionParser.h"
#include "support/ImageDecoders.h"
#include "support/Psnr.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Raster = TestSupport::DecodedImage;
using TestSupport::onWhite;

struct Measure {
    double seconds = 0.0;
    double peakMiB = 0.0;
    int exitCode = -1;
};

// Runs argv with its output thrown away; wall time and the child's peak RSS.
// The child runs under /usr/bin/time, a small process: a process started
// straight from this one would inherit this one's (large) peak in its own.
Measure run(const std::vector<std::string>& args, const fs::path& work) {
    const std::string memoryFile = (work / "peak.txt").string();
    std::vector<std::string> copy{"/usr/bin/time", "-f", "%M", "-o", memoryFile};
    copy.insert(copy.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : copy) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Measure m;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return m;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (std::FILE* f = std::fopen(memoryFile.c_str(), "r")) {
        // The last line holds the peak in KiB (a line before it may report
        // a non-zero exit).
        char line[128];
        long kib = 0;
        while (std::fgets(line, sizeof line, f) != nullptr) {
            kib = std::atol(line);
        }
        std::fclose(f);
        m.peakMiB = static_cast<double>(kib) / 1024.0;
    }
    return m;
}

struct Difference {
    double psnr = 0.0; // dB, as the tests measure it (TestSupport::psnr)
    double meanAbs = 0.0;
    double sharePixels = 0.0; // share of pixels with a channel off by more than 16
    bool sizeDiffers = false;
};

Difference compare(const Raster& a, const Raster& b) {
    Difference d;
    d.sizeDiffers = a.width != b.width || a.height != b.height;
    const int w = std::min(a.width, b.width);
    const int h = std::min(a.height, b.height);
    double absolute = 0.0;
    std::size_t off = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool differs = false;
            for (const int shift : {16, 8, 0}) {
                const double delta = static_cast<double>(onWhite(a.pixel(x, y), shift)) -
                                     static_cast<double>(onWhite(b.pixel(x, y), shift));
                absolute += std::fabs(delta);
                differs = differs || std::fabs(delta) > 16.0;
            }
            off += differs ? 1 : 0;
        }
    }
    const double samples = 3.0 * w * h;
    d.psnr = TestSupport::psnr(a, b);
    d.meanAbs = samples > 0 ? absolute / samples : 0.0;
    d.sharePixels = w * h > 0 ? static_cast<double>(off) / (static_cast<double>(w) * h) : 0.0;
    return d;
}

// Page number -> file, from names ending in "-<number>.<ext>".
std::map<int, std::string> pagesIn(const fs::path& folder, const std::string& base) {
    std::map<int, std::string> pages;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(base + "-", 0) != 0) {
            continue;
        }
        const std::string rest = name.substr(base.size() + 1);
        const std::size_t dot = rest.find('.');
        if (dot == std::string::npos) {
            continue;
        }
        pages[std::atoi(rest.substr(0, dot).c_str())] = entry.path().string();
    }
    return pages;
}

std::string psnrText(double v) {
    if (std::isinf(v)) {
        return "inf";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// The program found on PATH (or the path itself when it names a file), or
// an empty string.
std::string onPath(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return fs::exists(program) ? program : "";
    }
    const char* path = std::getenv("PATH");
    std::string rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string dir = rest.substr(0, colon);
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return "";
}

bool isPdf(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".pdf";
}

// Fidelity of one peer's pages against pdftocairo's, over a file.
struct Fidelity {
    double minPsnr = std::numeric_limits<double>::infinity();
    double psnrSum = 0.0; // equal pages count as 99 dB
    double shareSum = 0.0;
    int compared = 0;
    int missing = 0;
    int sizeMismatches = 0;
    std::vector<std::pair<double, std::string>> below; // pages under 30 dB

    void add(const std::string& base, int page, const Difference& d) {
        minPsnr = std::min(minPsnr, d.psnr);
        psnrSum += std::isinf(d.psnr) ? 99.0 : d.psnr;
        shareSum += d.sharePixels;
        ++compared;
        sizeMismatches += d.sizeDiffers ? 1 : 0;
        if (d.psnr < 30.0) {
            char line[200];
            std::snprintf(line, sizeof line,
                          "%s page %d: PSNR %s dB, mean |d| %.2f, %.1f%% pixels off%s",
                          base.c_str(), page, psnrText(d.psnr).c_str(), d.meanAbs,
                          100.0 * d.sharePixels, d.sizeDiffers ? ", size differs" : "");
            below.emplace_back(d.psnr, line);
        }
    }
    void addMissing(const std::string& base, int page) {
        minPsnr = 0.0;
        ++missing;
        below.emplace_back(0.0, base + " page " + std::to_string(page) + ": missing");
    }
    void merge(const Fidelity& other) {
        minPsnr = std::min(minPsnr, other.minPsnr);
        psnrSum += other.psnrSum;
        shareSum += other.shareSum;
        compared += other.compared;
        missing += other.missing;
        sizeMismatches += other.sizeMismatches;
        below.insert(below.end(), other.below.begin(), other.below.end());
    }
    std::string meanText() const { return compared > 0 ? psnrText(psnrSum / compared) : "-"; }
};

// Compares every page pdftocairo wrote with the peer's page of that number.
Fidelity compareFolder(const std::map<int, std::string>& reference,
                       const std::map<int, std::string>& pages, const std::string& base) {
    Fidelity f;
    for (const auto& [page, referenceFile] : reference) {
        auto mine = pages.find(page);
        const std::optional<Raster> ref = TestSupport::readPng(referenceFile);
        const std::optional<Raster> got =
            mine == pages.end() ? std::nullopt : TestSupport::readPng(mine->second);
        if (!ref || !got) {
            f.addMissing(base, page);
            continue;
        }
        f.add(base, page, compare(*got, *ref));
    }
    return f;
}

// The pages under 30 dB, worst first, at most 25 of them.
void printBelow(const char* whose, Fidelity& f) {
    if (f.below.empty()) {
        return;
    }
    std::stable_sort(f.below.begin(), f.below.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::printf("\n%s below 30 dB (%zu of %d), worst first:\n", whose, f.below.size(),
                f.compared + f.missing);
    constexpr std::size_t kShown = 25;
    for (std::size_t i = 0; i < f.below.size() && i < kShown; ++i) {
        std::printf("  %s\n", f.below[i].second.c_str());
    }
    if (f.below.size() > kShown) {
        std::printf("  ... and %zu more\n", f.below.size() - kShown);
    }
}

double ratio(double a, double b) {
    return b > 0.0 ? a / b : 0.0;
}

// The three programs compared, in the order of the table's columns.
enum Peer { kOurs = 0, kCairo = 1, kMutool = 2, kPeerCount = 3 };

struct CompareOptions {
    std::string ours;
    std::string cairo = "pdftocairo";
    std::string mutool = "mutool"; // empty when left out
    bool withMutool = true;
    std::string format = "png";
    std::string dpi = "96";
    std::string jobs = "1";
    int runs = 1;
    // One folder per run: runs side by side (several build folders, several
    // people) must not delete each other's pages.
    fs::path work = fs::temp_directory_path() / ("plenzo-pdf-compare-" + std::to_string(getpid()));
    std::vector<fs::path> inputs; // sorted

    bool png() const { return format == "png"; }
    // mutool writes no LZW TIFF: it takes part for PNG only.
    bool mu() const { return withMutool && png() && !mutool.empty(); }
    int peers() const { return mu() ? 3 : 2; }
};

// Every PDF below a folder, or the file itself.
void addInput(std::string_view operand, std::vector<fs::path>& inputs) {
    const fs::path path(operand);
    if (!fs::is_directory(path)) {
        inputs.push_back(path);
        return;
    }
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
        if (entry.is_regular_file() && isPdf(entry.path())) {
            inputs.push_back(entry.path());
        }
    }
}

std::optional<CompareOptions> parseArguments(int argc, const char* const* argv,
                                             std::string& error) {
    CompareOptions o;
    auto text = [](std::string& target) {
        return [&target](const Tools::OptionArgument& a) {
            target = std::string(a.text);
            return std::string();
        };
    };
    Tools::CommandLineSyntax syntax;
    syntax.options = {
        {{"--ours"}, Tools::OptionValue::Text, text(o.ours)},
        {{"--cairo"}, Tools::OptionValue::Text, text(o.cairo)},
        {{"--mutool"}, Tools::OptionValue::Text, text(o.mutool)},
        Tools::setter({"--no-mutool"}, o.withMutool, false),
        {{"--format"},
         Tools::OptionValue::Text,
         [&o](const Tools::OptionArgument& a) {
             o.format = std::string(a.text);
             return o.png() || o.format == "tiff" ? std::string() : Tools::badValue(a);
         }},
        {{"--dpi"}, Tools::OptionValue::Text, text(o.dpi)},
        {{"--runs"},
         Tools::OptionValue::Number,
         [&o](const Tools::OptionArgument& a) {
             o.runs = static_cast<int>(std::clamp(a.number, 1.0, 1000.0));
             return std::string();
         }},
        {{"--jobs"}, Tools::OptionValue::Text, text(o.jobs)},
        {{"--work"},
         Tools::OptionValue::Text,
         [&o](const Tools::OptionArgument& a) {
             o.work = fs::path(a.text);
             return std::string();
         }},
    };
    syntax.operand = [&o](std::string_view operand) {
        addInput(operand, o.inputs);
        return std::string();
    };
    if (!Tools::parseCommandLine(argc, argv, syntax, error)) {
        return std::nullopt;
    }
    if (o.ours.empty() || o.inputs.empty()) {
        error = o.ours.empty() ? "--ours is needed" : "no PDF files given";
        return std::nullopt;
    }
    std::sort(o.inputs.begin(), o.inputs.end());
    if (o.withMutool && o.png()) {
        const std::string found = onPath(o.mutool);
        if (found.empty()) {
            std::fprintf(stderr, "plenzo-pdf-compare: %s not found (mupdf-tools): left out\n",
                         o.mutool.c_str());
        }
        o.mutool = found;
    }
    return o;
}

// The command line of each peer for one file, its pages written into dirs.
std::array<std::vector<std::string>, kPeerCount>
peerCommands(const CompareOptions& o, const fs::path& pdf, const fs::path (&dirs)[kPeerCount]) {
    const std::string base = pdf.stem().string();
    std::array<std::vector<std::string>, kPeerCount> args;
    args[kOurs] = {o.ours, "-q", "-j", o.jobs, "-r", o.dpi};
    args[kCairo] = {o.cairo, "-r", o.dpi};
    for (const Peer p : {kOurs, kCairo}) {
        if (o.png()) {
            args[p].push_back("-png");
        } else {
            args[p].insert(args[p].end(), {"-tiff", "-tiffcompression", "lzw"});
        }
        args[p].insert(args[p].end(), {pdf.string(), (dirs[p] / base).string()});
    }
    // mutool names its pages by the pattern, one file per page.
    args[kMutool] = {
        o.mutool,    "draw", "-q", "-r", o.dpi, "-o", (dirs[kMutool] / (base + "-%d.png")).string(),
        pdf.string()};
    return args;
}

// What one file gave: the best run of each peer and the fidelity of ours and
// of mutool's pages against pdftocairo's (PNG only).
struct FileResult {
    int pages = 0;
    Measure best[kPeerCount];
    Fidelity ours;
    Fidelity mutool;
};

FileResult compareFile(const CompareOptions& o, const fs::path& pdf) {
    const std::string base = pdf.stem().string();
    const fs::path dirs[kPeerCount] = {o.work / "ours", o.work / "cairo", o.work / "mutool"};
    fs::remove_all(o.work);
    for (const fs::path& dir : dirs) {
        fs::create_directories(dir);
    }
    const auto args = peerCommands(o, pdf, dirs);
    FileResult result;
    for (int r = 0; r < o.runs; ++r) {
        for (int p = 0; p < o.peers(); ++p) {
            const Measure m = run(args[static_cast<std::size_t>(p)], o.work);
            if (r == 0 || m.seconds < result.best[p].seconds) {
                result.best[p] = m;
            }
        }
    }
    const std::map<int, std::string> cairoPages = pagesIn(dirs[kCairo], base);
    result.pages = static_cast<int>(cairoPages.size());
    if (o.png()) {
        result.ours = compareFolder(cairoPages, pagesIn(dirs[kOurs], base), base);
        if (o.mu()) {
            result.mutool = compareFolder(cairoPages, pagesIn(dirs[kMutool], base), base);
        }
    }
    return result;
}

void printHeader(const CompareOptions& o) {
    const bool mu = o.mu();
    std::printf("%d dpi, %s, best of %d run(s)%s\n\n", std::atoi(o.dpi.c_str()),
                o.png() ? "PNG" : "TIFF (LZW)", o.runs,
                mu ? "; PSNR of ours and of mutool against pdftocairo" : "");
    std::printf("%-18s %5s %9s %9s", "file", "pages", "ours s/pg", "cairo s/pg");
    if (mu) {
        std::printf(" %9s", "mu s/pg");
    }
    std::printf(" %6s", "/cairo");
    if (mu) {
        std::printf(" %6s", "/mu");
    }
    std::printf(" %8s %8s", "ours MiB", "cairo MiB");
    if (mu) {
        std::printf(" %8s", "mu MiB");
    }
    std::printf(" %6s %8s %7s %7s", "/cairo", "PSNR min", "mean dB", "diff px");
    if (mu) {
        std::printf(" %8s %7s", "mu min", "mu mean");
    }
    std::printf("\n");
}

// The time and memory columns of a row: seconds per page of each peer, our
// time and memory against the others'.
void printTimeAndMemory(const CompareOptions& o, const char* label, int pages,
                        const double (&seconds)[kPeerCount], const double (&peakMiB)[kPeerCount]) {
    const bool mu = o.mu();
    double perPage[kPeerCount];
    for (int p = 0; p < kPeerCount; ++p) {
        perPage[p] = pages > 0 ? seconds[p] / pages : 0.0;
    }
    std::printf("%-18s %5d %9.3f %9.3f", label, pages, perPage[kOurs], perPage[kCairo]);
    if (mu) {
        std::printf(" %9.3f", perPage[kMutool]);
    }
    std::printf(" %6.2f", ratio(seconds[kOurs], seconds[kCairo]));
    if (mu) {
        std::printf(" %6.2f", ratio(seconds[kOurs], seconds[kMutool]));
    }
    std::printf(" %8.1f %8.1f", peakMiB[kOurs], peakMiB[kCairo]);
    if (mu) {
        std::printf(" %8.1f", peakMiB[kMutool]);
    }
    std::printf(" %6.2f", ratio(peakMiB[kOurs], peakMiB[kCairo]));
}

void printFileRow(const CompareOptions& o, const std::string& base, const FileResult& r) {
    double seconds[kPeerCount];
    double peakMiB[kPeerCount];
    for (int p = 0; p < kPeerCount; ++p) {
        seconds[p] = r.best[p].seconds;
        peakMiB[p] = r.best[p].peakMiB;
    }
    printTimeAndMemory(o, base.substr(0, 18).c_str(), r.pages, seconds, peakMiB);
    char share[16] = "-";
    if (o.png() && r.ours.compared > 0) {
        std::snprintf(share, sizeof share, "%.1f%%", 100.0 * r.ours.shareSum / r.ours.compared);
    }
    std::printf(" %8s %7s %7s", o.png() ? psnrText(r.ours.minPsnr).c_str() : "-",
                o.png() ? r.ours.meanText().c_str() : "-", share);
    if (o.mu()) {
        std::printf(" %8s %7s", psnrText(r.mutool.minPsnr).c_str(), r.mutool.meanText().c_str());
    }
    std::printf("\n");
}

// The sums over every file.
struct Totals {
    double seconds[kPeerCount] = {};
    double peakMiB[kPeerCount] = {};
    int pages = 0;
    Fidelity ours;
    Fidelity mutool;
    std::vector<std::string> failures;

    void add(const CompareOptions& o, const std::string& base, const FileResult& r) {
        static const char* const kNames[kPeerCount] = {"ours", "pdftocairo", "mutool"};
        for (int p = 0; p < o.peers(); ++p) {
            if (r.best[p].exitCode != 0) {
                failures.push_back(base + ": " + kNames[p] + " exited with " +
                                   std::to_string(r.best[p].exitCode));
            }
            seconds[p] += r.best[p].seconds;
            peakMiB[p] = std::max(peakMiB[p], r.best[p].peakMiB);
        }
        pages += r.pages;
        ours.merge(r.ours);
        mutool.merge(r.mutool);
    }
};

void printTotals(const CompareOptions& o, Totals& t) {
    printTimeAndMemory(o, "total", t.pages, t.seconds, t.peakMiB);
    std::printf(" %8s %7s", o.png() ? psnrText(t.ours.minPsnr).c_str() : "-",
                o.png() ? t.ours.meanText().c_str() : "-");
    if (o.mu()) {
        std::printf(" %7s %8s %7s", "", psnrText(t.mutool.minPsnr).c_str(),
                    t.mutool.meanText().c_str());
    }
    std::printf("\n");
    std::printf("\nTimes are wall seconds per page of the best run; peak memory is the largest\n"
                "resident size of one run; the total row's ratios are of the summed times.\n");
    if (t.ours.sizeMismatches + t.mutool.sizeMismatches > 0) {
        std::printf("\n%d of our page(s) and %d of mutool's differ in size from pdftocairo's by "
                    "rounding or page box (compared on the common area)\n",
                    t.ours.sizeMismatches, t.mutool.sizeMismatches);
    }
    if (!t.failures.empty()) {
        std::printf("\nRuns that failed:\n");
        for (const std::string& line : t.failures) {
            std::printf("  %s\n", line.c_str());
        }
    }
    printBelow("Our pages", t.ours);
    printBelow("mutool's pages", t.mutool);
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<CompareOptions> options = parseArguments(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "plenzo-pdf-compare: %s\n", error.c_str());
        std::fputs("Usage: plenzo-pdf-compare --ours <plenzo-pdfrender> [--cairo <pdftocairo>]\n"
                   "       [--mutool <mutool> | --no-mutool] [--dpi 96] [--format png|tiff]\n"
                   "       [--runs N] [--work DIR] [--jobs N] <folders or PDF files>\n",
                   stderr);
        return 2;
    }
    printHeader(*options);
    Totals totals;
    for (const fs::path& pdf : options->inputs) {
        const std::string base = pdf.stem().string();
        const FileResult result = compareFile(*options, pdf);
        printFileRow(*options, base, result);
        totals.add(*options, base, result);
    }
    printTotals(*options, totals);
    fs::remove_all(options->work);
    return 0;
}
