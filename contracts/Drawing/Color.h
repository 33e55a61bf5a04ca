#pragma once

#include "Core/Object.h"
#include "Core/SmartPtr.h"

#include <cstdint>

namespace Drawing {

class RGBColor;

// The kind of a color's space. Readers handle RGB and CMYK and treat any
// other kind as unknown.
class ORVANE_API ColorSpace : public Core::Object {
public:
    enum Kind : int { Gray = 0, CMYK = 1, RGB = 2 };

    explicit ColorSpace(int kind);
    ~ColorSpace() override;
    int getKind() const { return kind; }

    // Shared instances of the common spaces.
    static Core::SmartPtr<ColorSpace> rgb();
    static Core::SmartPtr<ColorSpace> cmyk();

private:
    int kind;
};

// A color in some color space. Colors carry no opacity: brushes and strokes do.
class ORVANE_API Color : public Core::Object {
public:
    ~Color() override;

    // May be null for a color whose space is not known.
    virtual Core::SmartPtr<ColorSpace> getColorSpace() const = 0;
    virtual Core::SmartPtr<Color> clone() const = 0;
    virtual Core::SmartPtr<RGBColor> toRGB() const = 0;
    // 0 (black) to 1 (white).
    virtual float getLuminance() const = 0;

    // Device CMYK (each 0 to 255, 255 = full ink) to RGB bytes, without a
    // color profile: r = (255 - c) * (255 - k) / 255, g = (255 - m) * (255 - k)
    // / 255, b = (255 - y) * (255 - k) / 255, each rounded to the nearest
    // integer. No ink gives white, full black ink (0, 0, 0, 255) gives black.
    static void CMYKtoRGB(std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k,
                          std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
    // Value equality (same space and components).
    static bool compare(const Core::SmartPtr<Color>& a, const Core::SmartPtr<Color>& b);

protected:
    Color() = default;
    virtual bool equals(const Color& other) const = 0;
};

class ORVANE_API RGBColor : public Color {
public:
    RGBColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    ~RGBColor() override;

    std::uint8_t getR() const { return r; }
    std::uint8_t getG() const { return g; }
    std::uint8_t getB() const { return b; }

    Core::SmartPtr<ColorSpace> getColorSpace() const override;
    Core::SmartPtr<Color> clone() const override;
    Core::SmartPtr<RGBColor> toRGB() const override;
    float getLuminance() const override;

protected:
    bool equals(const Color& other) const override;

private:
    std::uint8_t r, g, b;
};

// Components on a 0 to 255 scale (255 = full ink). toRGB (and so the
// luminance) clamps each component into [0, 255] (NaN counts as 0), truncates
// it to a byte, the way the output library converts CMYK itself, and applies
// Color::CMYKtoRGB.
class ORVANE_API CMYKColor : public Color {
public:
    CMYKColor(double c, double m, double y, double k);
    ~CMYKColor() override;

    double getC() const { return c; }
    double getM() const { return m; }
    double getY() const { return y; }
    double getK() const { return k; }

    Core::SmartPtr<ColorSpace> getColorSpace() const override;
    Core::SmartPtr<Color> clone() const override;
    Core::SmartPtr<RGBColor> toRGB() const override;
    float getLuminance() const override;

protected:
    bool equals(const Color& other) const override;

private:
    double c, m, y, k;
};

} // namespace Drawing
