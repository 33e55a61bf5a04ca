#include "FilterWeights.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

namespace Drawing::detail {

namespace {

// A page scales images by few distinct factors; documents that scale every
// image differently would grow the cache without bound, so it is emptied all
// at once past these (the largest block, with 8 phase bits on both axes of a
// wide box filter, is about half a megabyte).
constexpr std::size_t kMaxFilters = 64;
constexpr std::size_t kMaxKeptBytes = std::size_t{8} << 20;

struct Cache {
    std::mutex mutex;
    std::map<SeparableFilter, std::shared_ptr<const std::vector<pixman_fixed_t>>> filters;
    std::size_t keptBytes = 0;
};

Cache& cache() {
    // Immortal: images may still be scaled while the process exits.
    static Cache* const shared = new Cache();
    return *shared;
}

std::atomic<std::size_t> builds{0};

struct ParamsRelease {
    void operator()(pixman_fixed_t* params) const { std::free(params); }
};

std::shared_ptr<const std::vector<pixman_fixed_t>> tabulate(const SeparableFilter& f) {
    int count = 0;
    const std::unique_ptr<pixman_fixed_t, ParamsRelease> params(
        pixman_filter_create_separable_convolution(&count, f.scaleX, f.scaleY, f.reconstructX,
                                                   f.reconstructY, f.sampleX, f.sampleY,
                                                   f.subsampleBitsX, f.subsampleBitsY));
    builds.fetch_add(1, std::memory_order_relaxed);
    if (!params || count <= 0) {
        return nullptr;
    }
    return std::make_shared<const std::vector<pixman_fixed_t>>(params.get(), params.get() + count);
}

} // namespace

std::shared_ptr<const std::vector<pixman_fixed_t>>
separableFilterWeights(const SeparableFilter& filter) {
    Cache& c = cache();
    {
        const std::lock_guard<std::mutex> lock(c.mutex);
        if (const auto it = c.filters.find(filter); it != c.filters.end()) {
            return it->second;
        }
    }
    // Tabulated outside the lock: two threads asking for one new filter at
    // once both build it, and the blocks are equal.
    std::shared_ptr<const std::vector<pixman_fixed_t>> weights = tabulate(filter);
    if (weights == nullptr) {
        return nullptr;
    }
    const std::size_t bytes = weights->size() * sizeof(pixman_fixed_t);
    const std::lock_guard<std::mutex> lock(c.mutex);
    if (c.filters.size() >= kMaxFilters || c.keptBytes + bytes > kMaxKeptBytes) {
        c.filters.clear();
        c.keptBytes = 0;
    }
    if (bytes <= kMaxKeptBytes && c.filters.emplace(filter, weights).second) {
        c.keptBytes += bytes;
    }
    return weights;
}

std::size_t separableFilterBuilds() {
    return builds.load(std::memory_order_relaxed);
}

void forgetSeparableFilterWeights() {
    Cache& c = cache();
    const std::lock_guard<std::mutex> lock(c.mutex);
    c.filters.clear();
    c.keptBytes = 0;
}

} // namespace Drawing::detail
