/*
 * Converts rows of 8-bit ICC samples to RGB, sending lcms only what is not already remembered.
 * iccRowTransformFor() decides whether an image qualifies, then finds or builds a converter in a
 * short per-thread list; null means that none applies. convert() works a row at a time:
 * one-component input reads a table filled at construction, other input looks in a hashed table of
 * recent colors, and the misses of the row reach lcms in one call.
 */
#include "IccRowTransform.h"

#include "GfxState.h"

#include <lcms2.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace PdfRender {

namespace {

// 2^18 slots of 8 bytes (2 MiB): on a 9-megapixel photograph with 170,000
// distinct colors, 4 % of the pixels still reach lcms (15 % with 2^16).
constexpr int kSlotBits = 18;
// Marks a filled slot. An entry holds the key in bits 32 to 63, this flag in bit 24 and red, green
// and blue below it; without the flag a zeroed slot would pass for the color with key 0.
constexpr std::uint64_t kUsed = std::uint64_t{1} << 24;
// The flags of Poppler's transforms (GfxICCBasedColorSpace::buildTransforms);
// the same flags give the same pixels.
constexpr cmsUInt32Number kPopplerFlags = cmsFLAGS_NOOPTIMIZE | cmsFLAGS_BLACKPOINTCOMPENSATION;
constexpr std::size_t kKeptConverters = 4;

// Packs the first sample into the highest byte used: 1, 2, 3 gives 0x010203. Four components fill
// all 32 bits, so with more of them different colors would share a key.
std::uint32_t samplesKey(const std::uint8_t* p, int comps) {
    std::uint32_t key = 0;
    for (int i = 0; i < comps; ++i) {
        key = (key << 8) | p[i];
    }
    return key;
}

// The product wraps modulo 2^32 and its top 18 bits are kept, so the result always fits the table:
// key 1 goes to slot 162013, key 2 to 61883.
std::size_t slotOf(std::uint32_t key) {
    return static_cast<std::size_t>((key * 2654435761u) >> (32 - kSlotBits));
}

// The profile as ICC bytes, or nothing when lcms cannot write it.
std::string profileBytes(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile, nullptr, &size) || size == 0) {
        return {};
    }
    std::string bytes(size, '\0');
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) {
        return {};
    }
    bytes.resize(size);
    return bytes;
}

struct KeptConverter {
    // The profiles last seen with this converter: a lookup by pointer skips
    // writing the profiles out again for every image of a document. Holding
    // them keeps the pointers from being reused by other profiles.
    GfxLCMSProfilePtr source;
    GfxLCMSProfilePtr display;
    int intent = 0;
    int comps = 0;
    std::string key;
    std::unique_ptr<IccRowTransform> converter;
};

// Most recently used first. One list per thread keeps the tables and buffers that convert()
// changes from being shared between threads.
thread_local std::vector<KeptConverter> keptConverters;

} // namespace

void IccRowTransform::TransformDeleter::operator()(void* t) const {
    cmsDeleteTransform(static_cast<cmsHTRANSFORM>(t));
}

IccRowTransform::IccRowTransform(void* transformA, int components)
    : transform(transformA), comps(components) {
    // One component has just 256 possible inputs, so all are converted here and convert() needs no
    // lcms call for them.
    if (comps == 1) {
        std::uint8_t values[256];
        for (int i = 0; i < 256; ++i) {
            values[i] = static_cast<std::uint8_t>(i);
        }
        grayTable.resize(256 * 3);
        cmsDoTransform(transform.get(), values, grayTable.data(), 256);
        transformed += 256;
    }
}

IccRowTransform::~IccRowTransform() = default;

void IccRowTransform::convert(const std::uint8_t* in, std::uint8_t* rgb, int length) {
    if (length <= 0) {
        return;
    }
    const auto n = static_cast<std::size_t>(length);
    if (comps == 1) {
        for (std::size_t x = 0; x < n; ++x) {
            std::memcpy(rgb + 3 * x, grayTable.data() + 3 * std::size_t{in[x]}, 3);
        }
        return;
    }
    const auto c = static_cast<std::size_t>(comps);
    if (recent.empty()) {
        recent.assign(std::size_t{1} << kSlotBits, 0);
    }
    if (missAt.size() < n) {
        missIn.resize(n * c);
        missOut.resize(n * 3);
        missAt.resize(n);
    }
    std::size_t misses = 0;
    for (std::size_t x = 0; x < n; ++x) {
        const std::uint32_t key = samplesKey(in + x * c, comps);
        const std::uint64_t entry = recent[slotOf(key)];
        if ((entry & kUsed) != 0 && static_cast<std::uint32_t>(entry >> 32) == key) {
            rgb[3 * x] = static_cast<std::uint8_t>(entry >> 16);
            rgb[3 * x + 1] = static_cast<std::uint8_t>(entry >> 8);
            rgb[3 * x + 2] = static_cast<std::uint8_t>(entry);
        } else {
            // Misses are packed side by side and missAt keeps their pixels: misses at pixels 2 and
            // 7 become inputs 0 and 1. A new color repeated within the row misses each time, since
            // the table is filled only after the transform.
            std::memcpy(missIn.data() + misses * c, in + x * c, c);
            missAt[misses++] = static_cast<int>(x);
        }
    }
    if (misses == 0) {
        return;
    }
    cmsDoTransform(transform.get(), missIn.data(), missOut.data(),
                   static_cast<cmsUInt32Number>(misses));
    transformed += misses;
    for (std::size_t i = 0; i < misses; ++i) {
        const auto x = static_cast<std::size_t>(missAt[i]);
        const std::uint8_t* out = missOut.data() + 3 * i;
        std::memcpy(rgb + 3 * x, out, 3);
        // in is read again after rgb was written, so the two buffers must not overlap. A color
        // whose slot is taken replaces the older one; the full key stored with it keeps the two
        // apart on look-up.
        const std::uint32_t key = samplesKey(in + x * c, comps);
        recent[slotOf(key)] = (std::uint64_t{key} << 32) | kUsed | (std::uint64_t{out[0]} << 16) |
                              (std::uint64_t{out[1]} << 8) | std::uint64_t{out[2]};
    }
}

IccRowTransform* iccRowTransformFor(GfxImageColorMap& colorMap, GfxState& state) {
    GfxColorSpace* space = colorMap.getColorSpace();
    if (!colorMap.isOk() || space == nullptr || space->getMode() != csICCBased ||
        colorMap.getBits() != 8 || !colorMap.useRGBLine()) {
        return nullptr;
    }
    auto* icc = static_cast<GfxICCBasedColorSpace*>(space);
    const int comps = icc->getNComps();
    if ((comps != 1 && comps != 3 && comps != 4) || colorMap.getNumPixelComps() != comps) {
        return nullptr;
    }
    // Poppler maps the samples through the Decode array before its row
    // transform; only the identity mapping leaves them as they are.
    for (int i = 0; i < comps; ++i) {
        if (colorMap.getDecodeLow(i) != 0.0 || colorMap.getDecodeHigh(i) != 1.0) {
            return nullptr;
        }
    }
    GfxLCMSProfilePtr source = icc->getProfile();
    GfxLCMSProfilePtr display = state.getDisplayProfile();
    if (!display) {
        display = GfxState::sRGBProfile;
    }
    if (!source || !display || cmsGetColorSpace(display.get()) != cmsSigRgbData) {
        return nullptr;
    }
    const int intent = state.getCmsRenderingIntent();

    auto& kept = keptConverters;
    // Moves entry i to the front and keeps the others in order: A B C D with i = 2 becomes C A B
    // D.
    const auto bringToFront = [&kept](std::size_t i) {
        std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                    kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return kept.front().converter.get();
    };
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const KeptConverter& k = kept[i];
        if (k.source == source && k.display == display && k.intent == intent && k.comps == comps) {
            return bringToFront(i);
        }
    }
    std::string sourceBytes = profileBytes(source.get());
    if (sourceBytes.empty()) {
        return nullptr;
    }
    // Poppler's sRGB profile is shared by all threads: it is named rather
    // than written out, which would touch it.
    std::string displayBytes =
        display == GfxState::sRGBProfile ? std::string("sRGB") : profileBytes(display.get());
    if (displayBytes.empty()) {
        return nullptr;
    }
    // The source size marks where one profile ends and the next begins; without it two different
    // pairs could join into the same bytes.
    std::string key = std::to_string(intent) + '/' + std::to_string(comps) + '/' +
                      std::to_string(sourceBytes.size()) + '/' + sourceBytes + displayBytes;
    // Equal profiles can arrive as different objects. Their bytes find the converter here, and
    // storing the new pointers lets the next look-up succeed in the loop above.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].key == key) {
            kept[i].source = source;
            kept[i].display = display;
            return bringToFront(i);
        }
    }
    cmsHTRANSFORM transform =
        cmsCreateTransform(source.get(), CHANNELS_SH(comps) | BYTES_SH(1), display.get(),
                           TYPE_RGB_8, static_cast<cmsUInt32Number>(intent), kPopplerFlags);
    if (transform == nullptr) {
        return nullptr;
    }
    KeptConverter entry;
    entry.source = std::move(source);
    entry.display = std::move(display);
    entry.intent = intent;
    entry.comps = comps;
    entry.key = std::move(key);
    entry.converter = std::make_unique<IccRowTransform>(transform, comps);
    kept.insert(kept.begin(), std::move(entry));
    // The last entry is the least recently used; dropping it destroys its converter and lcms
    // transform. A returned pointer therefore holds only until later calls on the same thread push
    // its entry out.
    if (kept.size() > kKeptConverters) {
        kept.pop_back();
    }
    return kept.front().converter.get();
}

} // namespace PdfRender
