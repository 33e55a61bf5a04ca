/*
 * Checks how font requests become font programs, using real font files. Requests go through a
 * resource manager, and the answers are judged in two ways: by pointer, where two requests must
 * share one program, and by outline, where the boxes of two letters must equal those read from the
 * expected file. The resolution tests cover installed families, styles and fallbacks; the
 * registration tests cover fonts supplied as bytes, which belong to the manager they were given
 * to. A last test repeats resolution and layout on several threads.
 */
#include "Core/Exception.h"
#include "FontBytes.h"
#include "FontFacts.h"
#include "FontFiles.h"
#include "Fonts/ResourceManagerImpl.h"
#include "OutlineRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Core::makeSmart;
using Core::SmartPtr;
using Drawing::Font;
using Drawing::FontProgram;
using FontsTests::FontFacts;
using FontsTests::OutlineRecorder;

// The size is fixed because these tests look at which program is chosen, and outlines are compared
// in design units.
SmartPtr<FontProgram> resolve(Drawing::ResourceManagerImpl& manager, const Core::String& family,
                              Font::FontStyle style = Font::FontStyleNormal,
                              Font::FontWeight weight = Font::FontWeightNormal) {
    return manager.getFont(makeSmart<Font>(family, 12.0f, style, weight));
}

// The design-unit box of a character's outline as the program sends it,
// without any imitated style.
OutlineRecorder::Box outlineBox(const FontProgram& program, char32_t c) {
    OutlineRecorder recorder;
    // A refused glyph fails the test without stopping it. If no points were sent, the box stays
    // inside out, with left at plus infinity, and the comparisons in expectOutlinesOf fail as
    // well.
    EXPECT_TRUE(
        program.decomposeGlyph(program.getGlyphIndex(c), FontProgram::SynthesisNone, recorder));
    return recorder.box();
}

// True when the program's outlines of H and a are those of the font file.
void expectOutlinesOf(const FontProgram& program, const char* file) {
    const FontFacts facts(file);
    for (const char32_t c : {U'H', U'a'}) {
        const OutlineRecorder::Box got = outlineBox(program, c);
        const FontFacts::Box want = facts.outlineBox(c);
        // Compared exactly, without a tolerance: the program has to send the file's own
        // coordinates, neither scaled nor rounded.
        EXPECT_EQ(got.left, want.left) << file;
        EXPECT_EQ(got.right, want.right) << file;
        EXPECT_EQ(got.bottom, want.bottom) << file;
        EXPECT_EQ(got.top, want.top) << file;
    }
}

// A request and the font file whose outlines must answer it.
struct StyleCase {
    const char* family;
    Font::FontStyle style;
    Font::FontWeight weight;
    const char* file;
};

TEST(FontResolution, EachStyleResolvesToItsOwnFace) {
    const StyleCase cases[] = {
        {"DejaVu Sans", Font::FontStyleNormal, Font::FontWeightNormal, FontsTests::kDejaVuSans},
        {"DejaVu Sans", Font::FontStyleNormal, Font::FontWeightBold, FontsTests::kDejaVuSansBold},
        {"DejaVu Sans", Font::FontStyleItalic, Font::FontWeightNormal,
         FontsTests::kDejaVuSansOblique},
        {"Liberation Sans", Font::FontStyleNormal, Font::FontWeightNormal,
         FontsTests::kLiberationSans},
        {"Liberation Sans", Font::FontStyleNormal, Font::FontWeightBold,
         FontsTests::kLiberationSansBold},
        {"Liberation Sans", Font::FontStyleItalic, Font::FontWeightNormal,
         FontsTests::kLiberationSansItalic},
        {"Liberation Sans", Font::FontStyleItalic, Font::FontWeightBold,
         FontsTests::kLiberationSansBoldItalic},
    };
    Drawing::ResourceManagerImpl manager;
    // Addresses kept for comparison only: they are never followed and hold no reference. Each
    // program is checked against all earlier ones, the seventh against six.
    std::vector<FontProgram*> seen;
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.file);
        const SmartPtr<FontProgram> program = resolve(manager, c.family, c.style, c.weight);
        ASSERT_FALSE(program.isNull());
        EXPECT_EQ(program->getFamilyName(), Core::String(c.family));
        // Each row has a file of its own, so bold and italic come from real faces and nothing
        // needs imitating.
        EXPECT_EQ(program->getSynthesis(), FontProgram::SynthesisNone);
        EXPECT_FALSE(program->isPdfFont());
        EXPECT_TRUE(program->canRenderWithFreeType());
        EXPECT_EQ(program->getFontFormat(), FontProgram::FormatTrueType);
        expectOutlinesOf(*program, c.file);
        for (const FontProgram* other : seen) {
            EXPECT_NE(other, program.get());
        }
        seen.push_back(program.get());
    }
}

// Only style 1 is italic and only weight 4 bold, as the output context's own
// font builder reads them: every other value gives the regular face.
TEST(FontResolution, OtherStylesAndWeightsGiveTheRegularFace) {
    Drawing::ResourceManagerImpl manager;
    const SmartPtr<FontProgram> regular = resolve(manager, "DejaVu Sans");
    // The last row casts numbers that no enumerator is expected to have, so unknown values are
    // covered along with the named ones.
    const struct {
        Font::FontStyle style;
        Font::FontWeight weight;
    } cases[] = {
        {Font::FontStyleOblique, Font::FontWeightNormal},
        {Font::FontStyleNormal, Font::FontWeightLighter},
        {Font::FontStyleNormal, Font::FontWeightLight},
        {Font::FontStyleNormal, Font::FontWeightSemiBold},
        {Font::FontStyleNormal, Font::FontWeightBolder},
        {static_cast<Font::FontStyle>(77), static_cast<Font::FontWeight>(-3)},
    };
    for (const auto& c : cases) {
        // The same pointer is required, not just a similar face, which relies on programs being
        // shared between requests.
        EXPECT_EQ(resolve(manager, "DejaVu Sans", c.style, c.weight).get(), regular.get())
            << c.style << " " << c.weight;
    }
}

// "DejaVu Sans Light" has one face, ExtraLight: neither bold nor italic.
TEST(FontResolution, MissingStylesGiveTheUprightFaceFlaggedForImitation) {
    const struct {
        Font::FontStyle style;
        Font::FontWeight weight;
        // Flags joined by bitwise or: a bold italic request expects both, and the exact comparison
        // below also rejects a flag too many.
        int synthesis;
    } cases[] = {
        {Font::FontStyleNormal, Font::FontWeightNormal, FontProgram::SynthesisNone},
        {Font::FontStyleItalic, Font::FontWeightNormal, FontProgram::SynthesisItalic},
        {Font::FontStyleNormal, Font::FontWeightBold, FontProgram::SynthesisBold},
        {Font::FontStyleItalic, Font::FontWeightBold,
         FontProgram::SynthesisBold | FontProgram::SynthesisItalic},
    };
    Drawing::ResourceManagerImpl manager;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.synthesis);
        const SmartPtr<FontProgram> program =
            resolve(manager, "DejaVu Sans Light", c.style, c.weight);
        ASSERT_FALSE(program.isNull());
        EXPECT_EQ(program->getSynthesis(), c.synthesis);
        // The same file is expected in all four rows. The outline is asked for with SynthesisNone,
        // so the flags report what is missing without altering these points.
        expectOutlinesOf(*program, FontsTests::kDejaVuSansExtraLight);
    }
}

TEST(FontResolution, EveryFamilyGetsAScalableProgram) {
    // Names that match nothing, carry prefixes or style suffixes, are malformed UTF-16 or are very
    // long. None may throw or return null.
    const Core::String cases[] = {
        Core::String("No Such Family Anywhere"),
        Core::String(""),
        Core::String("   "),
        Core::String("ABCDEF+Arial,Bold"),
        Core::String("/Helvetica-Bold"),
        Core::String(u"\xD800 lone surrogate \U0001F600"),
        Core::String(std::u16string(10000, u'x')),
    };
    Drawing::ResourceManagerImpl manager;
    for (const Core::String& family : cases) {
        // Cut to 40 bytes so that the name of 10000 letters doesn't flood a failure message.
        SCOPED_TRACE(family.toUtf8().substr(0, 40));
        const SmartPtr<FontProgram> program = resolve(manager, family);
        ASSERT_FALSE(program.isNull());
        EXPECT_TRUE(program->canRenderWithFreeType());
        EXPECT_GT(program->getMetrics().unitsPerEm, 0);
        // Index 0 is the missing glyph, so the fallback must really contain a Latin capital, not
        // merely load.
        EXPECT_NE(program->getGlyphIndex(U'A'), 0u);
    }
}

TEST(FontResolution, ProgramsAreSharedAcrossRequestsAndManagers) {
    Drawing::ResourceManagerImpl first;
    Drawing::ResourceManagerImpl second;
    // Held to the end of the test, so the program stays alive while its address is compared.
    const SmartPtr<FontProgram> program = resolve(first, "DejaVu Sans");
    EXPECT_EQ(resolve(first, "DejaVu Sans").get(), program.get());
    EXPECT_EQ(resolve(second, "DejaVu Sans").get(), program.get());
    // Another spelling of the same family reaches the same face, hence the
    // same program.
    EXPECT_EQ(resolve(second, "dejavu sans").get(), program.get());
}

TEST(FontResolution, NullFontIsRefused) {
    Drawing::ResourceManagerImpl manager;
    // Called directly because resolve always builds a Font and could not pass null.
    EXPECT_THROW(manager.getFont(nullptr), Core::NullPointerException);
}

TEST(FontResolution, FormatsFollowTheOutlines) {
    const struct {
        const char* file;
        int format;
    } cases[] = {
        {FontsTests::kDejaVuSans, FontProgram::FormatTrueType},
        {FontsTests::kNimbusSansOpenType, FontProgram::FormatOpenTypeCFF},
        {FontsTests::kNimbusSansType1, FontProgram::FormatType1},
    };
    Drawing::ResourceManagerImpl manager;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // All three files are registered under one name; the checks use the returned program, so
        // they don't depend on which registration a lookup would find.
        const SmartPtr<FontProgram> program = manager.registerFont(
            "Format probe", FontsTests::byteArrayOf(FontsTests::readFile(c.file)));
        EXPECT_EQ(program->getFontFormat(), c.format);
        EXPECT_TRUE(program->canRenderWithFreeType());
        OutlineRecorder recorder;
        EXPECT_TRUE(program->decomposeGlyph(program->getGlyphIndex(U'O'), 0, recorder));
        // TrueType curves are quadratic, and the recorder has no such command, so they must arrive
        // converted to cubics like those of the other two formats.
        EXPECT_GT(recorder.count(OutlineRecorder::Kind::Cubic), 0);
    }
}

TEST(FontRegistration, RegisteredFamilyResolvesToTheDocumentProgram) {
    Drawing::ResourceManagerImpl manager;
    const SmartPtr<FontProgram> program = manager.registerFont(
        "Embedded Sans",
        FontsTests::byteArrayOf(FontsTests::readFile(FontsTests::kLiberationSans)));
    ASSERT_FALSE(program.isNull());
    EXPECT_TRUE(program->isPdfFont());
    EXPECT_TRUE(program->canRenderWithFreeType());
    EXPECT_EQ(program->getFamilyName(), Core::String("Liberation Sans")); // the font's own name
    expectOutlinesOf(*program, FontsTests::kLiberationSans);

    // Any case, any style: the registered program.
    EXPECT_EQ(resolve(manager, "Embedded Sans").get(), program.get());
    // The registered face is neither bold nor italic, yet the request for both returns it instead
    // of a better match from the system.
    EXPECT_EQ(resolve(manager, "EMBEDDED sans", Font::FontStyleItalic, Font::FontWeightBold).get(),
              program.get());
    // Another manager does not know it; the system's fonts are not from a document.
    Drawing::ResourceManagerImpl other;
    EXPECT_FALSE(resolve(other, "Embedded Sans")->isPdfFont());
    // The registered bytes are Liberation Sans too, but they answer to the name given at
    // registration; the font's own name still leads to the system's copy.
    EXPECT_FALSE(resolve(manager, "Liberation Sans")->isPdfFont());
}

TEST(FontRegistration, NewestRegistrationOfANameWins) {
    Drawing::ResourceManagerImpl manager;
    const SmartPtr<FontProgram> first = manager.registerFont(
        "Doc Font", FontsTests::byteArrayOf(FontsTests::readFile(FontsTests::kLiberationSans)));
    // Differs from the first name only in case, so it counts as the same name. The lookup below
    // uses the first spelling and must still find the second font.
    const SmartPtr<FontProgram> second = manager.registerFont(
        "doc font", FontsTests::byteArrayOf(FontsTests::readFile(FontsTests::kDejaVuSans)));
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(resolve(manager, "Doc Font").get(), second.get());
}

// The program keeps its own copy: the caller's buffer may go away at once.
TEST(FontRegistration, ProgramOutlivesTheCallersBytes) {
    Drawing::ResourceManagerImpl manager;
    SmartPtr<FontProgram> program;
    {
        std::vector<std::uint8_t> bytes = FontsTests::readFile(FontsTests::kDejaVuSans);
        program = manager.registerFont(
            "Scratch", Core::ByteArray(bytes.data(), bytes.size(), Core::ByteOwnership::Wrap));
        // Overwriting before the buffer is freed makes a program that still read from it fail
        // plainly; freed memory might happen to hold the old bytes.
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    }
    expectOutlinesOf(*program, FontsTests::kDejaVuSans);
}

TEST(FontRegistration, BytesThatAreNoFontRaiseWithTheFamilyNamed) {
    std::vector<std::uint8_t> truncated = FontsTests::readFile(FontsTests::kDejaVuSans);
    // Keeps the 12-byte sfnt header and three table records of 16 bytes, 60 in all, plus 4 bytes
    // of the next. The header looks right, but the tables are cut off.
    truncated.resize(64);
    std::vector<std::uint8_t> noise(4096);
    for (std::size_t i = 0; i < noise.size(); ++i) {
        // Fixed arithmetic, so a failure repeats with the same bytes. The product is shifted, then
        // cut to 8 bits: i = 1 gives 324027, stored as 187.
        noise[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    }
    const std::vector<std::uint8_t> cases[] = {
        {},    std::vector<std::uint8_t>(16, 0), truncated,
        noise, {'O', 'T', 'T', 'O', 0, 1, 0, 0}, // an sfnt header that promises tables it lacks
    };
    Drawing::ResourceManagerImpl manager;
    for (const std::vector<std::uint8_t>& bytes : cases) {
        // The sizes 0, 16, 64, 4096 and 8 all differ, so the size alone names the failing case.
        SCOPED_TRACE(bytes.size());
        try {
            manager.registerFont("Broken Doc Font", FontsTests::byteArrayOf(bytes));
            ADD_FAILURE() << "registerFont accepted bytes that are no font";
        } catch (const Core::Exception& e) {
            // find gives -1 when the text is absent. The message must name the family so that a
            // user can tell which font was bad.
            EXPECT_NE(e.getMessage().find(Core::String("Broken Doc Font")), -1);
            EXPECT_FALSE(e.getSourceUnit().empty());
            EXPECT_GT(e.getLine(), 0);
        }
        // Nothing was registered: the name still reaches the system's fonts.
        EXPECT_FALSE(resolve(manager, "Broken Doc Font")->isPdfFont());
    }
}

// Resolution and layout from several threads at once agree with one thread.
TEST(FontResolution, ConcurrentUseGivesTheSameAnswers) {
    Drawing::ResourceManagerImpl manager;
    const Core::String text("AVATAR Wolf 0123");
    Core::Vector<Drawing::PointF> expected;
    // Worked out before any thread starts; the threads only read it afterwards.
    resolve(manager, "DejaVu Sans")->computeGlyphsPositions(text, {}, 11.0f, expected, 0.5f);

    // One counter for each thread, which writes to its own element alone, so no lock is needed.
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < mismatches.size(); ++t) {
        threads.emplace_back([&, t] {
            const char* families[] = {"DejaVu Sans", "Liberation Sans", "No Such Family"};
            for (int i = 0; i < 200; ++i) {
                // The family changes each round, so the threads keep resolving different fonts
                // while laying out the same one. Every third round, from i = 0, both requests name
                // DejaVu Sans.
                const SmartPtr<FontProgram> other = resolve(manager, families[i % 3]);
                const SmartPtr<FontProgram> program = resolve(manager, "DejaVu Sans");
                Core::Vector<Drawing::PointF> got;
                program->computeGlyphsPositions(text, {}, 11.0f, got, 0.5f);
                OutlineRecorder recorder;
                // The outline is not checked; decomposing it puts load on the glyph path while
                // other threads lay out text.
                other->decomposeGlyph(other->getGlyphIndex(U'g'), 0, recorder);
                if (!(got == expected)) {
                    ++mismatches[t];
                }
            }
        });
    }
    // Joining first makes the counters final and visible to this thread before they are read.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const int count : mismatches) {
        EXPECT_EQ(count, 0);
    }
}

} // namespace
