#pragma once

#include <SDL.h>

// An RGBA colour whose four channel bytes can be handed to SDL as an SDL_Color.
class Color {
public:
    Color() : Color(0, 0, 0, 255) {}
    // Each channel keeps the low 8 bits of its argument.
    Color(int r, int g, int b, int a = 255);
    Color(const Color& other) = default;
    Color& operator=(const Color& other) = default;
    virtual ~Color() = default;

    Uint8 GetR() const { return _r; }
    Uint8 GetG() const { return _g; }
    Uint8 GetB() const { return _b; }
    Uint8 GetA() const { return _a; }
    void SetR(int r) { _r = static_cast<Uint8>(r); }
    void SetG(int g) { _g = static_cast<Uint8>(g); }
    void SetB(int b) { _b = static_cast<Uint8>(b); }
    void SetA(int a) { _a = static_cast<Uint8>(a); }
    Uint8& R() { return _r; }
    Uint8& G() { return _g; }
    Uint8& B() { return _b; }
    Uint8& A() { return _a; }

    // The alpha travels in the SDL_Color's fourth byte.
    operator SDL_Color() const;
    operator SDL_Color*() { return reinterpret_cast<SDL_Color*>(&_r); }
    operator const SDL_Color*() const { return reinterpret_cast<const SDL_Color*>(&_r); }

    // Red, green and blue are equal; alpha is not compared.
    bool Equals(const Color& other) const;

    // All four channels, saturating at 255 and 0.
    Color& operator+=(const Color& other);
    Color& operator-=(const Color& other);
    // Red, green and blue scaled by the other colour (x * y / 255); alpha unchanged.
    Color& operator*=(const Color& other);
    // k > 0: red, green and blue times k keeping the low 8 bits (wraps); alpha unchanged.
    // k <= 0: all four channels become 0.
    Color& operator*=(int k);
    // k > 0: red, green and blue divided by k; k <= 0: all four channels become 0.
    Color& operator/=(int k);
    // Bitwise on red, green and blue; alpha unchanged.
    Color& operator|=(const Color& other);
    Color& operator&=(const Color& other);
    Color& operator^=(const Color& other);

    // Named colours: the lit channels take the intensity, alpha is 255.
    static Color Red(int i);
    static Color Green(int i);
    static Color Blue(int i);
    static Color Yellow(int i);
    static Color Cyan(int i);
    static Color Magenta(int i);
    static Color DarkRed(int i) { return Red(i); }
    static Color DarkGreen(int i) { return Green(i); }
    static Color DarkBlue(int i) { return Blue(i); }
    static Color DarkYellow(int i) { return Yellow(i); }
    static Color DarkCyan(int i) { return Cyan(i); }
    static Color DarkMagenta(int i) { return Magenta(i); }
    static Color White(int i);
    static Color LightGray(int i) { return White(i); }
    static Color DarkGray(int i) { return White(i); }
    static Color Black(int i) { return White(i); }
    // The plain colour of intensity i or-ed with White(w).
    static Color LightRed(int w, int i);
    static Color LightGreen(int w, int i);
    static Color LightBlue(int w, int i);
    static Color LightYellow(int w, int i);
    static Color LightCyan(int w, int i);
    static Color LightMagenta(int w, int i);

private:
    // Contiguous and in this order, so the four bytes read as an SDL_Color.
    Uint8 _r;
    Uint8 _g;
    Uint8 _b;
    Uint8 _a;
};

// Compare all four channels.
bool operator==(const Color& left, const Color& right);
bool operator!=(const Color& left, const Color& right);

// A copy of the left operand combined with the right by the matching compound operator.
Color operator+(const Color& left, const Color& right);
Color operator-(const Color& left, const Color& right);
Color operator*(const Color& left, const Color& right);
Color operator*(const Color& left, int k);
Color operator/(const Color& left, int k);
Color operator|(const Color& left, const Color& right);
Color operator&(const Color& left, const Color& right);
Color operator^(const Color& left, const Color& right);
// Red, green and blue complemented; alpha kept.
Color operator~(const Color& color);
