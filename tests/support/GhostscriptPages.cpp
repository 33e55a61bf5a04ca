/*
 * Runs the Ghostscript executable as a child process and turns what it leaves behind into values a
 * test can compare. One call renders to numbered PNG files in a folder and reads them back whole;
 * the other parses the bounding boxes printed to the captured output. Both take a run that did not
 * exit normally with code 0 as a failure and put its description and output in error.
 */
#include "GhostscriptPages.h"

#include "ChildProcess.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace TestSupport {
namespace {

constexpr const char* kGhostscript = "/usr/bin/gs";

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

bool ghostscriptInstalled() {
    return access(kGhostscript, X_OK) == 0;
}

PrintedSheets printWithGhostscript(const std::string& postScriptFile, const std::string& folder) {
    PrintedSheets printed;
    // A printer device: it honours NumCopies with one output file per sheet.
    const ProcessResult run =
        runProcess({kGhostscript, "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pnggray",
                    "-r12", "-sOutputFile=" + folder + "/sheet-%05d.png", postScriptFile});
    if (!run.exited || run.exitCode != 0) {
        printed.error = "gs " + run.describe() + ": " + run.output;
        return printed;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (entry.path().filename().string().rfind("sheet-", 0) == 0) {
            files.push_back(entry.path());
        }
    }
    // directory_iterator gives no fixed order. The zero-padded numbers make name order sheet
    // order: sheet-00002.png comes before sheet-00010.png.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        printed.sheets.push_back(bytesOf(file));
    }
    printed.ok = true;
    return printed;
}

MarkedBoxes ghostscriptBoundingBoxes(const std::string& postScriptFile) {
    MarkedBoxes boxes;
    const ProcessResult run = runProcess(
        {kGhostscript, "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=bbox", postScriptFile});
    if (!run.exited || run.exitCode != 0) {
        boxes.error = "gs " + run.describe() + ": " + run.output;
        return boxes;
    }
    std::istringstream lines(run.output);
    std::string line;
    // "%%HiResBoundingBox: 10.5 20 30 40" becomes {10.5, 20, 30, 40}; lines with another start,
    // such as the rounded %%BoundingBox ones, are passed over.
    const std::string key = "%%HiResBoundingBox:";
    while (std::getline(lines, line)) {
        if (line.rfind(key, 0) == 0) {
            std::istringstream values(line.substr(key.size()));
            std::array<double, 4> b{};
            values >> b[0] >> b[1] >> b[2] >> b[3];
            boxes.pages.push_back(b);
        }
    }
    return boxes;
}

} // namespace TestSupport
