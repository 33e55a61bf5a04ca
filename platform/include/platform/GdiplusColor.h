/*
 * Packs four 8-bit channels into one ARGB word and takes them apart again by shifting.
 * Constructors and MakeARGB build the word, the getters read single channels from it, and GetValue
 * and SetValue pass it whole to and from the flat API.
 */
#pragma once
// Colour value of the wrapper API: one straight-alpha ARGB word 0xAARRGGBB.

#include "platform/WinTypes.h"

namespace Gdiplus {

class Color {
public:
    enum : ARGB {
        Black = 0xFF000000,
        White = 0xFFFFFFFF,
        Red = 0xFFFF0000,
        Lime = 0xFF00FF00,
        Green = 0xFF008000,
        Blue = 0xFF0000FF,
        Yellow = 0xFFFFFF00,
        Gray = 0xFF808080,
        // Alpha is 0 but the colour channels are white, so this is not equal to a zero word.
        Transparent = 0x00FFFFFF
    };
    enum { AlphaShift = 24, RedShift = 16, GreenShift = 8, BlueShift = 0 };
    enum : ARGB {
        AlphaMask = 0xff000000,
        RedMask = 0x00ff0000,
        GreenMask = 0x0000ff00,
        BlueMask = 0x000000ff
    };

    Color() : Argb(Black) {}
    Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}
    Color(ARGB argb) : Argb(argb) {} // NOLINT(google-explicit-constructor): SDK converts implicitly

    BYTE GetAlpha() const { return static_cast<BYTE>(Argb >> AlphaShift); }
    BYTE GetA() const { return GetAlpha(); }
    BYTE GetRed() const { return static_cast<BYTE>(Argb >> RedShift); }
    BYTE GetR() const { return GetRed(); }
    // The cast drops the channels above: 0xFF008000 >> 8 is 0x00FF0080, which narrows to 0x80.
    BYTE GetGreen() const { return static_cast<BYTE>(Argb >> GreenShift); }
    BYTE GetG() const { return GetGreen(); }
    BYTE GetBlue() const { return static_cast<BYTE>(Argb >> BlueShift); }
    BYTE GetB() const { return GetBlue(); }
    ARGB GetValue() const { return Argb; }
    void SetValue(ARGB argb) { Argb = argb; }

    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
        // Each byte is widened before shifting, since a BYTE would promote to signed int and 255
        // << 24 does not fit there.
        return (static_cast<ARGB>(a) << AlphaShift) | (static_cast<ARGB>(r) << RedShift) |
               (static_cast<ARGB>(g) << GreenShift) | (static_cast<ARGB>(b) << BlueShift);
    }

protected:
    ARGB Argb;
};

} // namespace Gdiplus
