#pragma once

#include <functional>
#include <string>
#include <vector>

// A straight-alpha RGBA colour with float channels in 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with an optional alpha.
Rgba Hex(unsigned rgb, float alpha = 1.0f);
Rgba Mix(const Rgba& from, const Rgba& to, float t);
Rgba Lighter(const Rgba& c, float t);
Rgba Darker(const Rgba& c, float t);
Rgba WithAlpha(const Rgba& c, float alpha);
float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float v);

// Signed distance of a point to a shape (negative inside), and the colour of a point.
using Sdf = std::function<float(float x, float y)>;
using Paint = std::function<Rgba(float x, float y)>;

struct Point {
    float x, y;
};

// Distance functions of the shapes the art is made of.
namespace Shape {
Sdf Circle(float cx, float cy, float r);
Sdf Ellipse(float cx, float cy, float rx, float ry);
Sdf RoundRect(float x, float y, float w, float h, float radius);
Sdf Polygon(std::vector<Point> points);
// A regular polygon of n corners around (cx, cy); the first corner points at angle degrees.
Sdf Regular(float cx, float cy, float r, int n, float angleDegrees);
// A star of n points with outer radius r and inner radius ri.
Sdf Star(float cx, float cy, float r, float ri, int n, float angleDegrees);
Sdf Segment(float x0, float y0, float x1, float y1, float width);
// The ring of the given width along a shape's edge.
Sdf Outline(Sdf shape, float width);
// The shape grown (positive) or shrunk (negative) by a distance.
Sdf Offset(Sdf shape, float by);
Sdf Subtract(Sdf shape, Sdf cut);
Sdf Intersect(Sdf a, Sdf b);
Sdf Union(Sdf a, Sdf b);
}  // namespace Shape

// Paints that vary over the picture.
namespace Gradient {
Paint Solid(Rgba c);
Paint Vertical(float y0, Rgba top, float y1, Rgba bottom);
Paint Radial(float cx, float cy, float r, Rgba inner, Rgba outer);
}  // namespace Gradient

// A picture being drawn: anti-aliased shapes composited over each other with straight alpha.
class Raster {
public:
    Raster() = default;
    Raster(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const Rgba& At(int x, int y) const { return _pixels[y * _width + x]; }

    // Composites one colour over a pixel, weighted by coverage (0..1); outside pixels are ignored.
    void Blend(int x, int y, const Rgba& c, float coverage);
    // Fills a shape with a paint; the shape's edge is anti-aliased over one pixel.
    void Fill(const Sdf& shape, const Paint& paint);
    void Fill(const Sdf& shape, const Rgba& c) { Fill(shape, Gradient::Solid(c)); }
    // Paints every pixel.
    void Wash(const Paint& paint);
    // Composites another picture with its top-left corner at (x, y).
    void Draw(const Raster& picture, int x, int y, float alpha = 1.0f);
    // A copy of the picture with every pixel's colour mapped.
    Raster Mapped(const std::function<Rgba(const Rgba&)>& map) const;

    // Writes an 8-bit RGBA PNG. Fully transparent pixels are written as magenta, so the same file
    // also works for a loader that drops the alpha channel and colour-keys the top-left pixel.
    bool SavePng(const std::string& path) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<Rgba> _pixels;
};
