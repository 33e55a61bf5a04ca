// plenzo-pdf-compare: renders every PDF of a folder with plenzo-pdfrender and
// with pdftocairo at the same resolution and reports, per file and in total,
// the time per page and the peak memory of both (measured in the same run,
// one after the other, so that their ratio holds on a noisy machine) and the
// visual difference per page (PSNR over RGB on white, the mean absolute
// difference and the share of pixels that differ by more than 16 levels).
//
// Needs GNU time (/usr/bin/time) for the peak memory.
//
//   plenzo-pdf-compare --ours <plenzo-pdfrender> [--cairo <pdftocairo>]
//                      [--dpi 96] [--format png|tiff] [--runs N] [--work DIR]
//                      [--jobs N]   (our workers; default 1, as pdftocairo)
//                      <folder or PDF files...>
#include "support/ImageDecoders.h"
#include "support/Psnr.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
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

} // namespace

int main(int argc, char** argv) {
    std::string ours;
    std::string cairo = "pdftocairo";
    std::string format = "png";
    std::string dpi = "96";
    int runs = 1;
    std::string jobs = "1";
    // One folder per run: runs side by side (several build folders, several
    // people) must not delete each other's pages.
    fs::path work = fs::temp_directory_path() / ("plenzo-pdf-compare-" + std::to_string(getpid()));
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--ours") {
            ours = next();
        } else if (arg == "--cairo") {
            cairo = next();
        } else if (arg == "--format") {
            format = next();
        } else if (arg == "--dpi") {
            dpi = next();
        } else if (arg == "--runs") {
            runs = std::max(1, std::atoi(next().c_str()));
        } else if (arg == "--jobs") {
            jobs = next();
        } else if (arg == "--work") {
            work = next();
        } else if (fs::is_directory(arg)) {
            for (const auto& entry : fs::directory_iterator(arg)) {
                if (entry.path().extension() == ".pdf") {
                    inputs.push_back(entry.path());
                }
            }
        } else {
            inputs.emplace_back(arg);
        }
    }
    if (ours.empty() || inputs.empty() || (format != "png" && format != "tiff")) {
        std::fputs("Usage: plenzo-pdf-compare --ours <plenzo-pdfrender> [--cairo <pdftocairo>]\n"
                   "       [--dpi 96] [--format png|tiff] [--runs N] [--work DIR] [--jobs N]\n"
                   "       <PDFs or folder>\n",
                   stderr);
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());
    const bool png = format == "png";

    std::printf("%d dpi, %s, best of %d run(s)\n\n", std::atoi(dpi.c_str()),
                png ? "PNG" : "TIFF (LZW)", runs);
    std::printf("%-18s %5s %10s %10s %6s %9s %9s %6s %8s %8s %8s\n", "file", "pages", "ours s/pg",
                "cairo s/pg", "ratio", "ours MiB", "cairo MiB", "ratio", "PSNR min", "mean dB",
                "diff px");
    double totalOurs = 0.0, totalCairo = 0.0, peakOurs = 0.0, peakCairo = 0.0;
    int totalPages = 0;
    std::vector<std::string> below;
    int sizeMismatches = 0; // pages whose pixel sizes differ (by rounding)
    double psnrSum = 0.0;
    int psnrCount = 0;
    double worstPsnr = std::numeric_limits<double>::infinity();
    for (const fs::path& pdf : inputs) {
        const std::string base = pdf.stem().string();
        const fs::path oursDir = work / "ours";
        const fs::path cairoDir = work / "cairo";
        fs::remove_all(work);
        fs::create_directories(oursDir);
        fs::create_directories(cairoDir);
        std::vector<std::string> oursArgs{ours, "-q", "-j", jobs, "-r", dpi};
        std::vector<std::string> cairoArgs{cairo, "-r", dpi};
        if (png) {
            oursArgs.push_back("-png");
            cairoArgs.push_back("-png");
        } else {
            oursArgs.insert(oursArgs.end(), {"-tiff", "-tiffcompression", "lzw"});
            cairoArgs.insert(cairoArgs.end(), {"-tiff", "-tiffcompression", "lzw"});
        }
        oursArgs.insert(oursArgs.end(), {pdf.string(), (oursDir / base).string()});
        cairoArgs.insert(cairoArgs.end(), {pdf.string(), (cairoDir / base).string()});
        Measure bestOurs;
        Measure bestCairo;
        for (int r = 0; r < runs; ++r) {
            const Measure o = run(oursArgs, work);
            const Measure c = run(cairoArgs, work);
            if (r == 0 || o.seconds < bestOurs.seconds) {
                bestOurs = o;
            }
            if (r == 0 || c.seconds < bestCairo.seconds) {
                bestCairo = c;
            }
        }
        const std::map<int, std::string> ourPages = pagesIn(oursDir, base);
        const std::map<int, std::string> cairoPages = pagesIn(cairoDir, base);
        const int pages = static_cast<int>(cairoPages.size());
        double minPsnr = std::numeric_limits<double>::infinity();
        double meanPsnr = 0.0;
        double share = 0.0;
        int compared = 0;
        if (png) {
            for (const auto& [page, cairoFile] : cairoPages) {
                auto mine = ourPages.find(page);
                const std::optional<Raster> ref = TestSupport::readPng(cairoFile);
                const std::optional<Raster> got =
                    mine == ourPages.end() ? std::nullopt : TestSupport::readPng(mine->second);
                if (!ref || !got) {
                    below.push_back(base + " page " + std::to_string(page) + ": missing");
                    minPsnr = 0.0;
                    continue;
                }
                const Difference d = compare(*got, *ref);
                minPsnr = std::min(minPsnr, d.psnr);
                meanPsnr += std::isinf(d.psnr) ? 99.0 : d.psnr;
                share += d.sharePixels;
                ++compared;
                if (d.sizeDiffers) {
                    ++sizeMismatches;
                }
                if (d.psnr < 30.0) {
                    char line[160];
                    std::snprintf(line, sizeof line,
                                  "%s page %d: PSNR %s dB, mean |d| %.2f, %.1f%% pixels off%s",
                                  base.c_str(), page, psnrText(d.psnr).c_str(), d.meanAbs,
                                  100.0 * d.sharePixels, d.sizeDiffers ? ", size differs" : "");
                    below.push_back(line);
                }
                psnrSum += std::isinf(d.psnr) ? 99.0 : d.psnr;
                ++psnrCount;
                worstPsnr = std::min(worstPsnr, d.psnr);
            }
        }
        const double perOurs = pages > 0 ? bestOurs.seconds / pages : 0.0;
        const double perCairo = pages > 0 ? bestCairo.seconds / pages : 0.0;
        std::printf("%-18s %5d %10.3f %10.3f %6.2f %9.1f %9.1f %6.2f %8s %8s %7.1f%%%s\n",
                    base.substr(0, 18).c_str(), pages, perOurs, perCairo,
                    perCairo > 0 ? perOurs / perCairo : 0.0, bestOurs.peakMiB, bestCairo.peakMiB,
                    bestCairo.peakMiB > 0 ? bestOurs.peakMiB / bestCairo.peakMiB : 0.0,
                    png ? psnrText(minPsnr).c_str() : "-",
                    png && compared > 0 ? psnrText(meanPsnr / compared).c_str() : "-",
                    compared > 0 ? 100.0 * share / compared : 0.0,
                    bestOurs.exitCode != 0
                        ? ("  (our exit " + std::to_string(bestOurs.exitCode) + ")").c_str()
                        : "");
        totalOurs += bestOurs.seconds;
        totalCairo += bestCairo.seconds;
        peakOurs = std::max(peakOurs, bestOurs.peakMiB);
        peakCairo = std::max(peakCairo, bestCairo.peakMiB);
        totalPages += pages;
    }
    std::printf("%-18s %5d %10.3f %10.3f %6.2f %9.1f %9.1f %6.2f %8s %8s\n", "total", totalPages,
                totalPages ? totalOurs / totalPages : 0.0,
                totalPages ? totalCairo / totalPages : 0.0,
                totalCairo > 0 ? totalOurs / totalCairo : 0.0, peakOurs, peakCairo,
                peakCairo > 0 ? peakOurs / peakCairo : 0.0, png ? psnrText(worstPsnr).c_str() : "-",
                png && psnrCount > 0 ? psnrText(psnrSum / psnrCount).c_str() : "-");
    if (sizeMismatches > 0) {
        std::printf("\n%d page(s) differ in size by rounding (compared on the common area)\n",
                    sizeMismatches);
    }
    if (!below.empty()) {
        std::printf("\nPages below 30 dB:\n");
        for (const std::string& line : below) {
            std::printf("  %s\n", line.c_str());
        }
    }
    fs::remove_all(work);
    return 0;
}
