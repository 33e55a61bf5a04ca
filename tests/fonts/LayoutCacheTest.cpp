// The per-program layout cache: every remembered character and pair comes
// back as it was kept, and the memory it takes follows the number of
// characters kept, not how they are spread over the code space (a CJK
// document's characters are scattered over the plane). Counted through the
// replaceable global allocation functions.
#include "LayoutCache.h"

#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Drawing::detail::LayoutCache;

// Characters as a document uses them: a run of Latin letters, then
// ideographs and kana one or two per block of 256.
std::vector<char32_t> documentCharacters() {
    std::vector<char32_t> characters;
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        characters.push_back(c);
    }
    for (char32_t c = 0x3000; c < 0xA000; c += 97) {
        characters.push_back(c);
    }
    for (char32_t c = 0xAC00; c < 0xFFF0; c += 211) {
        characters.push_back(c);
    }
    return characters;
}

LayoutCache::Glyph glyphFor(char32_t c) {
    return {static_cast<std::uint32_t>(c % 5003 + 1), 0.5 * static_cast<double>(c % 977)};
}

TEST(LayoutCache, RemembersWhatItKeptInMemoryInProportion) {
    namespace heap = TestSupport::CountingAllocator;
    const std::vector<char32_t> characters = documentCharacters();
    const std::size_t before = heap::liveBytes();
    auto cache = std::make_unique<LayoutCache>();
    for (std::size_t n = 0; n < characters.size(); ++n) {
        const char32_t c = characters[n];
        EXPECT_EQ(cache->knownGlyph(c), nullptr);
        cache->rememberGlyph(c, glyphFor(c));
        // Everything kept so far is still there as it was kept.
        if (n % 37 == 0 || n + 1 == characters.size()) {
            for (std::size_t k = 0; k <= n; ++k) {
                const LayoutCache::Glyph* known = cache->knownGlyph(characters[k]);
                ASSERT_NE(known, nullptr) << std::hex << static_cast<std::uint32_t>(characters[k]);
                EXPECT_EQ(known->index, glyphFor(characters[k]).index);
                EXPECT_EQ(known->advance, glyphFor(characters[k]).advance);
            }
        }
    }
    EXPECT_EQ(cache->knownGlyph(0x4E01), nullptr);
    EXPECT_EQ(cache->knownGlyph(0x21), cache->knownGlyph(0x21));
    cache->rememberGlyph(0x41, LayoutCache::Glyph{7, 1234.5});
    ASSERT_NE(cache->knownGlyph(0x41), nullptr);
    EXPECT_EQ(cache->knownGlyph(0x41)->advance, 1234.5);

    // About 500 characters; at most half of the table's slots used, and the
    // table doubling as it grows: under 100 bytes a character.
    const std::size_t held = heap::liveBytes() - before;
    EXPECT_LT(held, 100 * characters.size()) << held << " bytes for " << characters.size();

    // Beyond the Basic Multilingual Plane as well.
    cache->rememberGlyph(0x1F600, glyphFor(0x1F600));
    ASSERT_NE(cache->knownGlyph(0x1F600), nullptr);
    EXPECT_EQ(cache->knownGlyph(0x1F600)->index, glyphFor(0x1F600).index);

    double units = 0.0;
    EXPECT_FALSE(cache->knownKerning(3, 4, units));
    cache->rememberKerning(3, 4, -42.4);
    ASSERT_TRUE(cache->knownKerning(3, 4, units));
    EXPECT_EQ(units, -42.0);
}

} // namespace
