#pragma once
// The files the tool writes, read back with the shared independent decoders
// (tests/support) under the names these tests use.

#include "support/ImageDecoders.h"
#include "support/Psnr.h"

namespace PdfRenderTests {

// A page as read back: straight-alpha 0xAARRGGBB pixels, row after row.
using Raster = TestSupport::DecodedImage;

using TestSupport::onWhite;
using TestSupport::psnr;
using TestSupport::readJpeg;
using TestSupport::readPng;
using TestSupport::readTiffPages;

} // namespace PdfRenderTests
