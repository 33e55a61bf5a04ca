// The copies written into a DSC document, on small hand-made documents: the
// page count in the header or the trailer, pages without a set-up section,
// and documents that do not have the pages they are said to have.

#include "printing/DscCopies.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Gdiplus::detail::printing::CopiesBy;
using Gdiplus::detail::printing::PageCopies;
using Gdiplus::detail::printing::writeWithCopies;

// Lets unique_ptr close the stream at the end of a test, also when an ASSERT returns early. A null
// pointer never reaches fclose, since unique_ptr skips its deleter then.
struct FileClose {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// The stream is handed over positioned after the last byte written, not rewound, so the tests also
// rely on writeWithCopies finding the start of its input by itself.
File fileWith(const std::string& text) {
    File f(std::tmpfile());
    std::fwrite(text.data(), 1, text.size(), f.get());
    return f;
}

std::string contents(std::FILE* f) {
    // Besides going back to the start, this is the repositioning C requires between writing to an
    // update stream and reading from it.
    std::rewind(f);
    std::string text;
    // An int keeps a 0xFF byte distinct from EOF.
    for (int c; (c = std::fgetc(f)) != EOF;) {
        text += static_cast<char>(c);
    }
    return text;
}

// Pages "one" and "two"; the header's count at the end of the file.
const std::string kAtEnd = "%!PS-Adobe-3.0\n%%Pages: (atend)\n%%EndComments\n"
                           "%%Page: 1 1\n(one) showpage\n"
                           "%%Page: 2 2\n(two) showpage\n"
                           "%%Trailer\n%%Pages: 2\n%%EOF\n";

// Page two asks for 1 copy explicitly: setpagedevice settings persist, so the 2 requested for page
// one would otherwise carry over.
TEST(DscCopies, PagesWithoutASetUpGetTheRequestAfterTheirPageLine) {
    const File in = fileWith(kAtEnd);
    const File out(std::tmpfile());
    ASSERT_TRUE(writeWithCopies(in.get(), out.get(), {{2, false}, {1, false}}, CopiesBy::Device));
    // If the device rejects the request, stopped catches the error, and cleartomark drops whatever
    // is left on the stack down to the opening mark.
    const std::string request2 = "[{\n%%BeginFeature: *NumCopies 2\n<< /NumCopies 2 >> "
                                 "setpagedevice\n%%EndFeature\n} stopped cleartomark\n";
    const std::string request1 = "[{\n%%BeginFeature: *NumCopies 1\n<< /NumCopies 1 >> "
                                 "setpagedevice\n%%EndFeature\n} stopped cleartomark\n";
    EXPECT_EQ(contents(out.get()), "%!PS-Adobe-3.0\n%%Pages: (atend)\n%%EndComments\n"
                                   "%%Page: 1 1\n" +
                                       request2 + "(one) showpage\n%%Page: 2 2\n" + request1 +
                                       "(two) showpage\n%%Trailer\n%%Pages: 2\n%%EOF\n");
}

// Two pages at 2 copies each come out as the sequence one, two, one, two. Page labels repeat while
// the ordinals run on from 1 to 4, and only the trailer's count changes, from 2 to 4.
TEST(DscCopies, RepeatedPagesAreCountedInTheTrailer) {
    const File in = fileWith(kAtEnd);
    const File out(std::tmpfile());
    ASSERT_TRUE(writeWithCopies(in.get(), out.get(), {{2, true}, {2, true}}, CopiesBy::Pages));
    EXPECT_EQ(contents(out.get()), "%!PS-Adobe-3.0\n%%Pages: (atend)\n%%EndComments\n"
                                   "%%Page: 1 1\n(one) showpage\n%%Page: 2 2\n(two) showpage\n"
                                   "%%Page: 1 3\n(one) showpage\n%%Page: 2 4\n(two) showpage\n"
                                   "%%Trailer\n%%Pages: 4\n%%EOF\n");
}

// With a count of 1 throughout, not even a request for 1 copy is inserted, and the differing flags
// make no difference.
TEST(DscCopies, OneCopyOfEveryPageLeavesTheDocumentAsItIs) {
    const File in = fileWith(kAtEnd);
    const File out(std::tmpfile());
    ASSERT_TRUE(writeWithCopies(in.get(), out.get(), {{1, true}, {1, false}}, CopiesBy::Device));
    EXPECT_EQ(contents(out.get()), kAtEnd);
}

TEST(DscCopies, ADocumentWithOtherPagesThanSaidIsRefused) {
    // The document has two pages; the lists describe one and three, so both too few and too many
    // entries are covered.
    for (const std::vector<PageCopies>& pages :
         {std::vector<PageCopies>{{2, true}},
          std::vector<PageCopies>{{1, true}, {2, true}, {2, true}}}) {
        const File in = fileWith(kAtEnd);
        const File out(std::tmpfile());
        EXPECT_FALSE(writeWithCopies(in.get(), out.get(), pages, CopiesBy::Device));
    }
    // An empty input has no page to match the single entry.
    const File empty = fileWith("");
    const File out(std::tmpfile());
    EXPECT_FALSE(writeWithCopies(empty.get(), out.get(), {{2, true}}, CopiesBy::Device));
}

} // namespace
