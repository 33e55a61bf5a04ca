#pragma once

// Independent readers for the files the tool writes: libpng, libjpeg and
// libtiff decode them; nothing of the library is involved.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace PdfRenderTests {

// Pixels as 0xAARRGGBB, row after row.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    std::uint32_t at(int x, int y) const {
        return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }
};

std::optional<Raster> readPng(const std::string& path);
std::optional<Raster> readJpeg(const std::string& path);
// Every page (directory) of a TIFF file.
std::vector<Raster> readTiffPages(const std::string& path);

} // namespace PdfRenderTests
