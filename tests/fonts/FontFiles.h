#pragma once

// Font files of the Debian packages the font tests rely on (fonts-dejavu-core,
// fonts-dejavu-extra, fonts-liberation2, fonts-urw-base35).
namespace FontsTests {

constexpr const char* dejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* dejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* dejaVuSansOblique = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
constexpr const char* dejaVuSansExtraLight =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf";
constexpr const char* liberationSans =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr const char* liberationSansBold =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
constexpr const char* liberationSansItalic =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf";
constexpr const char* liberationSansBoldItalic =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf";
// CFF outlines in an OpenType file, and the same design as a Type 1 font.
constexpr const char* nimbusSansOpenType =
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
constexpr const char* nimbusSansType1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";

} // namespace FontsTests
