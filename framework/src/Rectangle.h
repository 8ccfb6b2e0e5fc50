#pragma once

#include <SDL.h>

#include <cstddef>

#include "Dimension.h"
#include "FrPoint.h"

// A 16-bit screen rectangle; as a dirty-rectangle record it also counts its remaining paint
// passes in `life`. Covers x <= px < x + w and y <= py < y + h; empty when w <= 0 or h <= 0.
// Points and dimensions are truncated to 16 bits where they set a rectangle's fields.
class Rectangle {
public:
    // Defined here, like the other small members below: dirty-area bookkeeping makes and sets
    // rectangles many times a frame.
    Rectangle() : Rectangle(0, 0, 0, 0) {}
    Rectangle(Sint16 x, Sint16 y, Sint16 w, Sint16 h)
        : _sdlRect{}, x(x), y(y), w(w), h(h), life(kFreshLife) {}
    explicit Rectangle(const Rectangle* other) : Rectangle() {
        if (other) {
            Set(other->x, other->y, other->w, other->h);
        }
    }
    Rectangle(const SDL_Rect& rect) : Rectangle(&rect) {}
    explicit Rectangle(const SDL_Rect* rect) : Rectangle() {
        if (rect) {
            Set(rect->x, rect->y, rect->w, rect->h);
        }
    }
    // Copies `life` too; assignment and Copy do not.
    Rectangle(const Rectangle& other) = default;
    Rectangle& operator=(const Rectangle& other) {
        Set(other.x, other.y, other.w, other.h);
        return *this;
    }
    virtual ~Rectangle() = default;

    // Dirty-area records are made and freed many times a frame: freed blocks are kept (per
    // thread, up to a limit) and handed out again, so a steady frame allocates none.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    void Copy(const Rectangle& other) { *this = other; }
    void Set(int newX, int newY, int newW, int newH) {
        SetPoint(newX, newY);
        SetDim(newW, newH);
    }
    void SetPoint(int newX, int newY) {
        x = static_cast<Sint16>(newX);
        y = static_cast<Sint16>(newY);
    }
    void SetDim(int newW, int newH) {
        w = static_cast<Sint16>(newW);
        h = static_cast<Sint16>(newH);
    }
    void SetEmpty();
    bool IsEmpty() const { return w <= 0 || h <= 0; }

    void Offset(int dx, int dy);
    void Offset(const FrPoint& point) { Offset(point.x, point.y); }
    void Move(int newX, int newY) { SetPoint(newX, newY); }
    void Move(const FrPoint& point) { SetPoint(point.x, point.y); }
    Rectangle& operator+=(const FrPoint& point);
    Rectangle& operator-=(const FrPoint& point);
    operator FrPoint() const { return FrPoint(x, y); }

    // Refreshes the SDL_Rect cache from x, y, w, h and returns it.
    SDL_Rect* SdlRect() {
        _sdlRect.x = x;
        _sdlRect.y = y;
        _sdlRect.w = static_cast<Uint16>(w);
        _sdlRect.h = static_cast<Uint16>(h);
        return &_sdlRect;
    }

    Rectangle operator+(const FrPoint& point) const;
    Rectangle operator-(const FrPoint& point) const;
    Rectangle operator+(const Dimension& size) const;
    Rectangle operator-(const Dimension& size) const;
    // Union: the smallest rectangle covering both (empty inputs take part too).
    Rectangle operator+(const Rectangle& other) const;
    // Intersection: empty when the two do not overlap.
    Rectangle operator-(const Rectangle& other) const;
    // These change x, y, w, h only; this rectangle keeps its `life`.
    Rectangle& operator+=(const Rectangle& other);
    Rectangle& operator-=(const Rectangle& other);
    void Union(const Rectangle& other) { *this += other; }
    void Intersect(const Rectangle& other) { *this -= other; }

    bool operator==(const Rectangle& other) const;
    bool operator!=(const Rectangle& other) const { return !(*this == other); }

    // Left and top edges inclusive, right and bottom exclusive.
    bool Contains(int px, int py) const;
    bool Contains(const FrPoint& point) const { return Contains(point.x, point.y); }
    // The point clamped into the rectangle.
    FrPoint Clip(FrPoint point) const;
    // The point wrapped into the rectangle; (0, 0) for an empty rectangle.
    FrPoint Wrap(FrPoint point) const;
    bool OnScreen() const {
        return x < screenW && y < screenH && x + w > 0 && y + h > 0 && w > 0 && h > 0;
    }
    static void SetScreenWH(int width, int height);

    // Overlap, counting rectangles that only touch along an edge or at a corner.
    bool QuickIntersects(const Rectangle& other) const;
    // Overlap of the two rectangles after shrinking each by its insets; touching is not enough.
    bool Intersects(const Rectangle& other, int l1 = 0, int t1 = 0, int r1 = 0, int b1 = 0,
                    int l2 = 0, int t2 = 0, int r2 = 0, int b2 = 0) const;
    // The same test for two other rectangles; this one takes no part.
    bool Intersects(const Rectangle& first, const Rectangle& second, int l1 = 0, int t1 = 0,
                    int r1 = 0, int b1 = 0, int l2 = 0, int t2 = 0, int r2 = 0, int b2 = 0) const;

    static int screenW;
    static int screenH;

private:
    // The passes a new dirty-area record gets.
    static constexpr Sint16 kFreshLife = 2;

    SDL_Rect _sdlRect;

public:
    Sint16 x;
    Sint16 y;
    Sint16 w;
    Sint16 h;
    Sint16 life;
};

Rectangle operator+(const FrPoint& point, const Rectangle& rect);
Rectangle operator-(const FrPoint& point, const Rectangle& rect);
