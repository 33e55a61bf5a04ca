#include "DeviceResample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace PdfRender {

namespace {

struct Tap {
    int source;
    float weight;
};

// One axis of the resampling: for every device pixel along it, the source
// pixels it averages and how much of the pixel the image's extent covers.
struct AxisPlan {
    int first = 0; // the first device pixel
    std::vector<std::vector<Tap>> taps;
    std::vector<double> coverage;
};

// Cairo's box kernel: a box of width r over square pixels, a trapezoid of
// width r + 1 (for r = 1 the tent of the bilinear filter).
double boxKernel(double x, double r) {
    return std::max(0.0, std::min(std::min(r, 1.0), std::min((r + 1) / 2 - x, (r + 1) / 2 + x)));
}

// The device pixels [first, last] along an axis where source coordinate s
// lands on device coordinate scale * s + offset, s in [0, size].
std::optional<AxisPlan> planAxis(int size, double scale, double offset, int limitFirst,
                                 int limitCount) {
    const double e0 = offset;
    const double e1 = scale * size + offset;
    const double lo = std::min(e0, e1);
    const double hi = std::max(e0, e1);
    // Pixel i spans [i - 0.5, i + 0.5].
    const double firstPixel = std::max(std::floor(lo - 0.5) + 1.0, static_cast<double>(limitFirst));
    const double lastPixel =
        std::min(std::ceil(hi + 0.5) - 1.0, static_cast<double>(limitFirst) + limitCount - 1.0);
    if (!(lastPixel >= firstPixel)) {
        return std::nullopt;
    }
    AxisPlan plan;
    plan.first = static_cast<int>(firstPixel);
    const int count = static_cast<int>(lastPixel - firstPixel) + 1;
    const double perDevice = 1.0 / std::fabs(scale); // source pixels per device pixel
    // Cairo widens the box with the reduction up to 16 pixels, and filters
    // reductions below 4/3 (and enlargements) bilinearly.
    const double r = perDevice < 4.0 / 3.0 ? 1.0 : std::min(perDevice, 16.0);
    const double reach = (r + 1) / 2;
    plan.taps.resize(static_cast<std::size_t>(count));
    plan.coverage.resize(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
        const double i = firstPixel + n;
        plan.coverage[static_cast<std::size_t>(n)] =
            std::max(0.0, std::min(i + 0.5, hi) - std::max(i - 0.5, lo));
        const double s = (i - offset) / scale; // the pixel centre in source coordinates
        std::vector<Tap>& taps = plan.taps[static_cast<std::size_t>(n)];
        double total = 0.0;
        const int k0 = static_cast<int>(std::floor(s - reach - 0.5));
        const int k1 = static_cast<int>(std::ceil(s + reach - 0.5));
        for (int k = k0; k <= k1; ++k) {
            const double w = boxKernel(k + 0.5 - s, r);
            if (w <= 0.0) {
                continue;
            }
            // Beyond the edges the edge pixels repeat.
            const int source = std::clamp(k, 0, size - 1);
            if (!taps.empty() && taps.back().source == source) {
                taps.back().weight += static_cast<float>(w);
            } else {
                taps.push_back({source, static_cast<float>(w)});
            }
            total += w;
        }
        if (total <= 0.0) {
            taps = {{std::clamp(static_cast<int>(std::floor(s)), 0, size - 1), 1.0f}};
            total = 1.0;
        }
        for (Tap& t : taps) {
            t.weight = static_cast<float>(static_cast<double>(t.weight) / total);
        }
    }
    return plan;
}

} // namespace

bool isAxisAligned(const Affine& m) {
    return m.b == 0.0 && m.c == 0.0 && m.a != 0.0 && m.d != 0.0 && m.isFinite();
}

std::optional<DeviceImage> resampleOntoDevice(const DecodedImage& image,
                                              const Affine& imageToDevice, const PixelBox& limit) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        return std::nullopt;
    }
    const std::uint8_t* pixels = image.pixels.ptr();
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    return resampleOntoDevice(
        image.width, image.height,
        [&](int v, std::uint8_t* out) {
            std::copy_n(pixels + static_cast<std::size_t>(v) * rowBytes, rowBytes, out);
        },
        imageToDevice, limit);
}

std::optional<DeviceImage> resampleOntoDevice(int width, int height, const SourceRows& readRow,
                                              const Affine& imageToDevice, const PixelBox& limit) {
    if (!isAxisAligned(imageToDevice) || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const std::optional<AxisPlan> xs =
        planAxis(width, imageToDevice.a, imageToDevice.e, limit.x0, limit.width);
    const std::optional<AxisPlan> ys =
        planAxis(height, imageToDevice.d, imageToDevice.f, limit.y0, limit.height);
    if (!xs || !ys) {
        return std::nullopt;
    }
    const std::size_t outW = xs->taps.size();
    const std::size_t outH = ys->taps.size();
    // The horizontal pass of a source row: its premultiplied pixels
    // averaged onto the device columns. The rows a device row reads are
    // kept while the next device row reads them too, so that memory holds
    // a few rows of the width of the result, however large the image.
    std::map<int, std::vector<float>> rows;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    std::vector<float> source(static_cast<std::size_t>(width) * 4);
    auto horizontal = [&](int v) -> const std::vector<float>& {
        auto found = rows.find(v);
        if (found != rows.end()) {
            return found->second;
        }
        readRow(v, row.data());
        for (int u = 0; u < width; ++u) {
            const float a = row[4 * u + 3] / 255.0f;
            for (int c = 0; c < 3; ++c) {
                source[4 * u + c] = row[4 * u + c] * a;
            }
            source[4 * u + 3] = row[4 * u + 3];
        }
        std::vector<float> out(outW * 4);
        for (std::size_t i = 0; i < outW; ++i) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : xs->taps[i]) {
                const float* p = source.data() + 4 * static_cast<std::size_t>(t.source);
                for (int c = 0; c < 4; ++c) {
                    acc[c] += p[c] * t.weight;
                }
            }
            std::copy(acc, acc + 4, out.data() + 4 * i);
        }
        return rows.emplace(v, std::move(out)).first->second;
    };
    std::size_t widest = 0;
    for (const std::vector<Tap>& taps : ys->taps) {
        widest = std::max(widest, taps.size());
    }
    if (outW > kMaxWorkBytes / 16 / (2 * widest + 1)) {
        return std::nullopt;
    }

    // Vertical pass, then the coverage of the image's rectangle, then
    // straight alpha. The device rows are made in the order that reads the
    // source rows top to bottom: upwards when the image is drawn upside down.
    const bool flipped = imageToDevice.d < 0.0;
    DeviceImage result;
    result.box = PixelBox{xs->first, ys->first, static_cast<int>(outW), static_cast<int>(outH)};
    result.pixels = Core::ByteArray(outW * outH * 4);
    std::uint8_t* dst = result.pixels.ptr();
    std::vector<const float*> read;
    for (std::size_t n = 0; n < outH; ++n) {
        const std::size_t j = flipped ? outH - 1 - n : n;
        const std::vector<Tap>& taps = ys->taps[j];
        // Rows no longer read: the taps only move down the image.
        const int lowest =
            std::min_element(taps.begin(), taps.end(), [](const Tap& p, const Tap& q) {
                return p.source < q.source;
            })->source;
        rows.erase(rows.begin(), rows.lower_bound(lowest));
        read.clear();
        for (const Tap& t : taps) {
            read.push_back(horizontal(t.source).data());
        }
        for (std::size_t i = 0; i < outW; ++i) {
            double acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < taps.size(); ++k) {
                const float* p = read[k] + 4 * i;
                for (int c = 0; c < 4; ++c) {
                    acc[c] += static_cast<double>(p[c]) * static_cast<double>(taps[k].weight);
                }
            }
            const double cover = xs->coverage[i] * ys->coverage[j];
            const double alpha = std::clamp(acc[3], 0.0, 255.0);
            std::uint8_t* out = dst + (j * outW + i) * 4;
            if (alpha <= 0.0) {
                std::fill(out, out + 4, 0);
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                out[c] = static_cast<std::uint8_t>(
                    std::lround(std::clamp(acc[c] * 255.0 / alpha, 0.0, 255.0)));
            }
            out[3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha * cover, 0.0, 255.0)));
        }
    }
    return result;
}

} // namespace PdfRender
