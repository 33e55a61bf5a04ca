// The bundled sample and the test set as files: each one's cross-reference
// table is whole (Poppler needs no reconstruction to find any object) and
// every object in it reads without an error, so that what the client's tests
// see of them is their drawing, not a repaired file.
#include "PopplerSession.h"

#include <PDFDoc.h>
#include <XRef.h>
#include <goo/GooString.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace SamplesTests {
namespace {

struct Reading {
    int pages = 0;
    int objects = 0;
    bool reconstructed = false;
    std::vector<std::string> errors;
};

Reading readWhole(const std::string& path) {
    PdfRender::PopplerSession session;
    Reading reading;
    auto doc =
        std::make_unique<PDFDoc>(std::make_unique<GooString>(path), std::nullopt, std::nullopt,
                                 nullptr, [&reading] { reading.reconstructed = true; });
    if (!doc->isOk()) {
        reading.errors.push_back("not opened");
        return reading;
    }
    reading.pages = doc->getNumPages();
    XRef* xref = doc->getXRef();
    for (int num = 1; num < xref->getNumObjects(); ++num) {
        const XRefEntry* entry = xref->getEntry(num);
        if (entry->type == xrefEntryFree) {
            continue;
        }
        const Object object = xref->fetch(num, entry->gen);
        ++reading.objects;
    }
    reading.errors = session.errors();
    return reading;
}

TEST(SampleFiles, TheSampleIsOneWholeFileOfSixPages) {
    const Reading reading = readWhole(PLENZO_SAMPLE_PDF);
    EXPECT_EQ(reading.pages, 6);
    EXPECT_GT(reading.objects, 6);
    EXPECT_FALSE(reading.reconstructed);
    EXPECT_TRUE(reading.errors.empty()) << reading.errors.front();
}

TEST(SampleFiles, EveryTestSetFileIsWhole) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PLENZO_TESTSET_DIR)) {
        if (entry.path().extension() != ".pdf") {
            continue;
        }
        ++files;
        const Reading reading = readWhole(entry.path().string());
        const std::string name = entry.path().filename().string();
        EXPECT_GE(reading.pages, 1) << name;
        EXPECT_FALSE(reading.reconstructed) << name;
        EXPECT_TRUE(reading.errors.empty()) << name << ": " << reading.errors.front();
    }
    EXPECT_GE(files, 13);
}

} // namespace
} // namespace SamplesTests
