/*
 * Loads font files into memory and wraps byte vectors as Core::ByteArray for tests that register
 * fonts from bytes.
 */
#pragma once

#include "Core/ByteArray.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace FontsTests {

// The bytes of a file, as a document would embed them.
inline std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

inline Core::ByteArray byteArrayOf(std::vector<std::uint8_t> bytes) {
    // The copy is required: bytes is a local parameter, and its storage is gone once the function
    // returns.
    return Core::ByteArray(bytes.data(), bytes.size(), Core::ByteOwnership::Copy);
}

} // namespace FontsTests
