// plenzo-make-samples: writes the bundled sample PDF and the small test set
// that the PDF client's tests and the comparison harness render.
//
//   plenzo-make-samples sample <file.pdf>   the bundled sample
//   plenzo-make-samples testset <folder>     one PDF per feature
#include "CairoPages.h"
#include "PdfWriter.h"
#include "RawDocuments.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
}

bool writeSample(const std::string& path) {
    // cairo writes the pages with embedded fonts; the page in fonts that are
    // not embedded is appended as an incremental update.
    if (!Samples::writeSampleBase(path)) {
        return false;
    }
    std::string pdf;
    if (!readFile(path, pdf)) {
        return false;
    }
    const std::string updated = Samples::appendPage(pdf, Samples::standardFontPageObjects());
    return !updated.empty() && writeFile(path, updated);
}

bool writeTestSet(const std::string& folder) {
    const std::string base = folder + "/";
    bool ok = Samples::writeShapes(base + "shapes.pdf") &&
              Samples::writeGradients(base + "gradients.pdf") &&
              Samples::writePatterns(base + "patterns.pdf") &&
              Samples::writeImages(base + "images.pdf") && Samples::writeText(base + "text.pdf") &&
              Samples::writeTransparency(base + "transparency.pdf") &&
              Samples::writeMesh(base + "mesh.pdf");
    ok = ok && writeFile(base + "stdfonts.pdf", Samples::standardFontsDocument()) &&
         writeFile(base + "forms.pdf", Samples::formsDocument()) &&
         writeFile(base + "masks.pdf", Samples::masksDocument()) &&
         writeFile(base + "type3.pdf", Samples::type3Document()) &&
         writeFile(base + "rotated.pdf", Samples::rotatedDocument()) &&
         writeFile(base + "glyphs.pdf", Samples::glyphsDocument());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("Usage: plenzo-make-samples sample <file.pdf>\n"
                   "       plenzo-make-samples testset <folder>\n",
                   stderr);
        return 2;
    }
    const std::string what = argv[1];
    bool ok = false;
    if (what == "sample") {
        ok = writeSample(argv[2]);
    } else if (what == "testset") {
        ok = writeTestSet(argv[2]);
    } else {
        std::fprintf(stderr, "plenzo-make-samples: unknown kind %s\n", argv[1]);
        return 2;
    }
    if (!ok) {
        std::fprintf(stderr, "plenzo-make-samples: writing %s failed\n", argv[2]);
        return 1;
    }
    return 0;
}
