#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace Fuzz {

// Reads a fuzzer's input as a stream of small decisions. Past the end every
// read gives zero, so that any input, however short, is a whole program.
//
// Values come in shapes that let a few bytes say what hostile callers say:
// counts that grow by powers of two (a hundred thousand stops in one byte),
// and numbers drawn from a table of edge values (1e-6, 1e12, infinities)
// as often as from the plain range.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : cursor(data), end(data + size) {}

    bool atEnd() const { return cursor >= end; }
    std::size_t remaining() const { return static_cast<std::size_t>(end - cursor); }

    std::uint8_t byte() { return cursor < end ? *cursor++ : 0; }

    // 0 to count - 1.
    int choice(int count) { return count <= 1 ? 0 : byte() % count; }

    bool flag() { return (byte() & 1) != 0; }

    // Up to 15 directly, or a power of two up to 2^maxLog (plus up to 15).
    int count(int maxLog) {
        const std::uint8_t b = byte();
        if (b < 128) {
            return b & 15;
        }
        const int log = (b - 128) % (maxLog + 1);
        return (1 << log) + (byte() & 15);
    }

    // A coordinate or length: mostly ordinary values on a grid of 1/4 from
    // -32 to 95.75, sometimes an edge value or any 32-bit float at all.
    float number() {
        const float value = readNumber();
        if (trace != nullptr) {
            char text[32];
            std::snprintf(text, sizeof text, " %g", static_cast<double>(value));
            *trace += text;
        }
        return value;
    }

    // Every number read is appended here as text, when set (a target's
    // trace of what an input asks for).
    std::string* trace = nullptr;

private:
    float readNumber() {
        const std::uint8_t b = byte();
        if (b < 208) {
            return static_cast<float>(static_cast<int>(byte()) - 128) / 4.0f +
                   static_cast<float>(b % 2 == 0 ? 0 : 64);
        }
        static constexpr float kEdges[] = {0.0f,    1e-6f,  1e-5f,  1e-3f,  0.5f,
                                           1e6f,    1e12f,  -1e12f, 1e30f,  -1.0f,
                                           3.0e38f, 1e-30f, 1e-38f, -1e-6f, 65536.0f};
        if (b < 208 + sizeof kEdges / sizeof kEdges[0]) {
            return kEdges[b - 208];
        }
        if (b == 255) {
            std::uint32_t bits = 0;
            for (int i = 0; i < 4; ++i) {
                bits = bits << 8 | byte();
            }
            float value = 0.0f;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        return static_cast<float>(byte()) / 255.0f;
    }

public:
    // n numbers in input order. Calls that take several values read them
    // through this (or into named locals): the order in which a call's
    // arguments are evaluated is unspecified, and GCC and Clang differ, so
    // that an input would mean different calls in different builds.
    template <std::size_t N> std::array<float, N> numbers() {
        std::array<float, N> values{};
        for (float& v : values) {
            v = filter != nullptr ? filter(number()) : number();
        }
        return values;
    }

    // Applied to every value numbers() hands out (a target's caps).
    float (*filter)(float) = nullptr;

    // A value in [0, 1] in steps of 1/255.
    float unit() { return static_cast<float>(byte()) / 255.0f; }

    // Up to maxLength bytes as they come.
    std::string bytes(std::size_t maxLength) {
        const std::size_t n = std::min<std::size_t>(maxLength, remaining());
        std::string out(reinterpret_cast<const char*>(cursor), n);
        cursor += n;
        return out;
    }

private:
    const std::uint8_t* cursor;
    const std::uint8_t* end;
};

} // namespace Fuzz
