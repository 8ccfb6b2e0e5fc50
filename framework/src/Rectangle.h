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
    Rectangle();
    Rectangle(Sint16 x, Sint16 y, Sint16 w, Sint16 h);
    explicit Rectangle(const Rectangle* other);
    Rectangle(const SDL_Rect& rect);
    explicit Rectangle(const SDL_Rect* rect);
    // Copies `life` too; assignment and Copy do not.
    Rectangle(const Rectangle& other) = default;
    Rectangle& operator=(const Rectangle& other);
    virtual ~Rectangle() = default;

    // Dirty-area records are made and freed many times a frame: freed blocks are kept (per
    // thread, up to a limit) and handed out again, so a steady frame allocates none.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    void Copy(const Rectangle& other) { *this = other; }
    void Set(int newX, int newY, int newW, int newH);
    void SetPoint(int newX, int newY);
    void SetDim(int newW, int newH);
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
    SDL_Rect* SdlRect();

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
    bool OnScreen() const;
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
