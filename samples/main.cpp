// plenzo-make-samples: writes the bundled sample PDF and the small test set
// that the PDF client's tests and the comparison harness render.
//
//   plenzo-make-samples sample <file.pdf>   the pages of the bundled sample
//                                            that cairo writes
//   plenzo-make-samples testset <folder>     one PDF per feature
//
// The build makes the bundled sample of the first kind's pages and the test
// set's stdfonts.pdf with pdfunite (samples/CMakeLists.txt).
#include "CairoPages.h"
#include "RawDocuments.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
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
        ok = Samples::writeSampleBase(argv[2]);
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
