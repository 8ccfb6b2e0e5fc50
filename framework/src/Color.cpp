/*
 * Implements the colour arithmetic declared in Color.h. Addition and subtraction clamp all four
 * channels to 0..255. Scaling, division and the bitwise operators work only on red, green and
 * blue. The named-colour factories build colours with alpha 255, and the light variants are built
 * from them with bitwise or. Each free binary operator copies its left operand and applies the
 * matching compound operator, so both forms always agree.
 */
#include "Color.h"

#include <algorithm>

namespace {

// The bytes are promoted to int before adding, so the sum cannot wrap: 200 + 100 gives 300, which
// is held at 255.
Uint8 SaturatedSum(Uint8 a, Uint8 b) {
    return static_cast<Uint8>(std::min(a + b, 255));
}
// In int, 50 - 80 gives -30, which is raised to 0 rather than wrapping to 226.
Uint8 SaturatedDifference(Uint8 a, Uint8 b) {
    return static_cast<Uint8>(std::max(a - b, 0));
}
// The cast keeps only the low byte of the product: 100 * 3 = 300 becomes 44.
Uint8 LowByteOfProduct(Uint8 channel, int k) {
    return static_cast<Uint8>(channel * static_cast<unsigned int>(k));
}

}  // namespace

// Each argument is cut to its low byte, so 300 becomes 44 and -1 becomes 255.
Color::Color(int r, int g, int b, int a)
    : _r(static_cast<Uint8>(r)),
      _g(static_cast<Uint8>(g)),
      _b(static_cast<Uint8>(b)),
      _a(static_cast<Uint8>(a)) {}

Color::operator SDL_Color() const {
    SDL_Color color;
    color.r = _r;
    color.g = _g;
    color.b = _b;
    color.unused = _a;
    return color;
}

bool Color::Equals(const Color& other) const {
    return _r == other._r && _g == other._g && _b == other._b;
}

Color& Color::operator+=(const Color& other) {
    _r = SaturatedSum(_r, other._r);
    _g = SaturatedSum(_g, other._g);
    _b = SaturatedSum(_b, other._b);
    _a = SaturatedSum(_a, other._a);
    return *this;
}

Color& Color::operator-=(const Color& other) {
    _r = SaturatedDifference(_r, other._r);
    _g = SaturatedDifference(_g, other._g);
    _b = SaturatedDifference(_b, other._b);
    _a = SaturatedDifference(_a, other._a);
    return *this;
}

Color& Color::operator*=(const Color& other) {
    // A product of two bytes is at most 65025, so dividing by 255 always fits a byte; for example
    // 128 * 128 / 255 = 64.
    _r = static_cast<Uint8>(_r * other._r / 255);
    _g = static_cast<Uint8>(_g * other._g / 255);
    _b = static_cast<Uint8>(_b * other._b / 255);
    return *this;
}

Color& Color::operator*=(int k) {
    if (k <= 0) {
        *this = Color(0, 0, 0, 0);
        return *this;
    }
    _r = LowByteOfProduct(_r, k);
    _g = LowByteOfProduct(_g, k);
    _b = LowByteOfProduct(_b, k);
    return *this;
}

Color& Color::operator/=(int k) {
    if (k <= 0) {
        *this = Color(0, 0, 0, 0);
        return *this;
    }
    // Integer division rounds down: 200 / 3 gives 66.
    _r = static_cast<Uint8>(_r / k);
    _g = static_cast<Uint8>(_g / k);
    _b = static_cast<Uint8>(_b / k);
    return *this;
}

Color& Color::operator|=(const Color& other) {
    _r |= other._r;
    _g |= other._g;
    _b |= other._b;
    return *this;
}

Color& Color::operator&=(const Color& other) {
    _r &= other._r;
    _g &= other._g;
    _b &= other._b;
    return *this;
}

Color& Color::operator^=(const Color& other) {
    _r ^= other._r;
    _g ^= other._g;
    _b ^= other._b;
    return *this;
}

Color Color::Red(int i) {
    return Color(i, 0, 0, 255);
}
Color Color::Green(int i) {
    return Color(0, i, 0, 255);
}
Color Color::Blue(int i) {
    return Color(0, 0, i, 255);
}
Color Color::Yellow(int i) {
    return Color(i, i, 0, 255);
}
Color Color::Cyan(int i) {
    return Color(0, i, i, 255);
}
Color Color::Magenta(int i) {
    return Color(i, 0, i, 255);
}
Color Color::White(int i) {
    return Color(i, i, i, 255);
}
Color Color::LightRed(int w, int i) {
    // Red(200) | White(100) gives red 200 | 100 = 236, with green and blue 100; alpha stays 255.
    return Red(i) | White(w);
}
Color Color::LightGreen(int w, int i) {
    return Green(i) | White(w);
}
Color Color::LightBlue(int w, int i) {
    return Blue(i) | White(w);
}
Color Color::LightYellow(int w, int i) {
    return Yellow(i) | White(w);
}
Color Color::LightCyan(int w, int i) {
    return Cyan(i) | White(w);
}
Color Color::LightMagenta(int w, int i) {
    return Magenta(i) | White(w);
}

bool operator==(const Color& left, const Color& right) {
    // Equals leaves alpha out, so alpha is compared here on its own.
    return left.Equals(right) && left.GetA() == right.GetA();
}

bool operator!=(const Color& left, const Color& right) {
    return !(left == right);
}

Color operator+(const Color& left, const Color& right) {
    Color result(left);
    return result += right;
}

Color operator-(const Color& left, const Color& right) {
    Color result(left);
    return result -= right;
}

Color operator*(const Color& left, const Color& right) {
    Color result(left);
    return result *= right;
}

Color operator*(const Color& left, int k) {
    Color result(left);
    return result *= k;
}

Color operator/(const Color& left, int k) {
    Color result(left);
    return result /= k;
}

Color operator|(const Color& left, const Color& right) {
    Color result(left);
    return result |= right;
}

Color operator&(const Color& left, const Color& right) {
    Color result(left);
    return result &= right;
}

Color operator^(const Color& left, const Color& right) {
    Color result(left);
    return result ^= right;
}

Color operator~(const Color& color) {
    // The zero alpha in the mask does not matter, because operator^ never changes alpha; a red of
    // 10 becomes 245.
    return color ^ Color(255, 255, 255, 0);
}
