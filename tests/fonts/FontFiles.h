#pragma once

// Font files of the Debian packages the font tests rely on (fonts-dejavu-core,
// fonts-dejavu-extra, fonts-liberation2, fonts-urw-base35).
namespace FontsTests {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kDejaVuSansOblique =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
constexpr const char* kDejaVuSansExtraLight =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf";
constexpr const char* kLiberationSans =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr const char* kLiberationSansBold =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
constexpr const char* kLiberationSansItalic =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf";
constexpr const char* kLiberationSansBoldItalic =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf";
// CFF outlines in an OpenType file, and the same design as a Type 1 font.
constexpr const char* kNimbusSansOpenType =
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
constexpr const char* kNimbusSansType1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";

} // namespace FontsTests
