#pragma once

#include <cstddef>
#include <vector>

namespace Bench {

enum class Encoding { Png, TiffLzw, Jpeg90 };
enum class Scene { Shapes, Strokes };

// Draws the page scene (pageScene or strokeScene) straight with Cairo on a 24-bit image surface of
// the page's 300 dpi size and encodes it with libpng, libtiff or libjpeg into memory: the same
// drawing and encoders as the library, without its layers. Returns the encoded bytes.
std::vector<unsigned char> renderWithCairo(Encoding encoding, Scene scene = Scene::Shapes);

} // namespace Bench
