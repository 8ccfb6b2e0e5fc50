/*
 * Renders anti-aliased vector art into a buffer of float straight-alpha pixels and saves it as a
 * PNG. Shapes are signed-distance closures from Shape, combined with min and max, and paints are
 * closures from Gradient that give a colour for each point. Raster::Fill samples a shape at every
 * pixel centre, turns the distance into coverage and passes the paint's colour to Blend. Wash,
 * Draw and Text's glyph drawing also go through Blend. All compositing happens in floats, and
 * values become 8-bit only in SavePng.
 */
#include "Raster.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// Each 8-bit channel is shifted down, masked and divided by 255, so 0x804000 gives r ≈ 0.502, g ≈
// 0.251 and b = 0.
Rgba Hex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
            alpha};
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// v is first mapped linearly onto 0..1 and then eased with 3t² − 2t³. With edges 0 and 2 and v =
// 1, t = 0.5 and the result is 0.5.
float SmoothStep(float edge0, float edge1, float v) {
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

Rgba Mix(const Rgba& from, const Rgba& to, float t) {
    // Clamping means t never extrapolates past either colour, and alpha is interpolated along with
    // r, g and b.
    t = Clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

// Lighter and Darker keep the colour's own alpha, so only r, g and b move toward white or black.
Rgba Lighter(const Rgba& c, float t) {
    return Mix(c, {1, 1, 1, c.a}, t);
}
Rgba Darker(const Rgba& c, float t) {
    return Mix(c, {0, 0, 0, c.a}, t);
}
Rgba WithAlpha(const Rgba& c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

namespace Shape {
Sdf Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Sdf Ellipse(float cx, float cy, float rx, float ry) {
    // Approximate distance: exact enough for one-pixel anti-aliasing of modest eccentricity.
    return [=](float x, float y) {
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        const float k = std::hypot(dx, dy);
        const float grad = std::hypot(dx / rx, dy / ry);
        // The distance is a first-order estimate, (k − 1)·k/|∇|. For rx = ry = r it reduces
        // exactly to the distance to the circle minus r. At the centre the gradient is zero, so
        // −min(rx, ry) is returned instead.
        return grad > 0 ? (k - 1) * k / grad : -std::min(rx, ry);
    };
}

Sdf RoundRect(float x, float y, float w, float h, float radius) {
    // hx and hy are the half-extents of the rectangle shrunk by radius. Outside points get the
    // hypot of their positive excess, inside points get the larger negative component, and
    // subtracting radius rounds the corners. For x = y = 0, w = h = 10 and radius 2, the point
    // (15, 5) gives qx = 7, qy = −3, so the distance is 7 − 2 = 5.
    const float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    return [=](float px, float py) {
        const float qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
               std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Sdf Polygon(std::vector<Point> v) {
    return [v = std::move(v)](float px, float py) {
        // The nearest squared distance starts at vertex 0 and is lowered edge by edge. Each edge
        // runs from the previous vertex j to vertex i, and the first edge closes the loop from the
        // last vertex.
        float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
        float s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            const float wx = px - v[i].x, wy = py - v[i].y;
            const float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
            const float bx = wx - ex * t, by = wy - ey * t;
            d = std::min(d, bx * bx + by * by);
            // c1 and c2 test whether the edge spans py, and c3 tests which side of the edge the
            // point is on. The sign flips when all three agree or all three disagree, so an odd
            // number of crossings leaves s = −1 inside.
            const bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
                s = -s;
            }
        }
        return s * std::sqrt(d);
    };
}

static constexpr float Pi = 3.14159265f;

Sdf Regular(float cx, float cy, float r, int n, float angleDegrees) {
    std::vector<Point> points;
    for (int i = 0; i < n; ++i) {
        // Corners are spaced 360/n degrees apart, so n = 4 at angle 0 puts corners at 0°, 90°,
        // 180° and 270°.
        const float a = (angleDegrees + 360.0f * i / n) * Pi / 180;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return Polygon(points);
}

Sdf Star(float cx, float cy, float r, float ri, int n, float angleDegrees) {
    std::vector<Point> points;
    // The star has 2n vertices 180/n degrees apart, using radius r on even i and ri on odd i. For
    // n = 5 the step is 36°.
    for (int i = 0; i < 2 * n; ++i) {
        const float a = (angleDegrees + 180.0f * i / n) * Pi / 180;
        const float radius = i % 2 ? ri : r;
        points.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return Polygon(points);
}

Sdf Segment(float x0, float y0, float x1, float y1, float width) {
    return [=](float px, float py) {
        const float ex = x1 - x0, ey = y1 - y0, wx = px - x0, wy = py - y0;
        const float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        // The distance is measured to the nearest point of the clamped segment, so the stroke has
        // round caps.
        return std::hypot(wx - ex * t, wy - ey * t) - width / 2;
    };
}

Sdf Outline(Sdf shape, float width) {
    // abs makes the distance positive on both sides of the edge, so the ring straddles the edge,
    // width/2 on each side.
    return [=](float x, float y) { return std::abs(shape(x, y)) - width / 2; };
}

Sdf Offset(Sdf shape, float by) {
    return [=](float x, float y) { return shape(x, y) - by; };
}

Sdf Subtract(Sdf shape, Sdf cut) {
    // The min/max combinations give the correct inside/outside sign, but outside a corner the
    // value is only a bound on the distance. This is enough for the one-pixel edge coverage used
    // by Fill.
    return [=](float x, float y) { return std::max(shape(x, y), -cut(x, y)); };
}

Sdf Intersect(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Sdf Union(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
}  // namespace Shape

namespace Gradient {
Paint Solid(Rgba c) {
    return [=](float, float) { return c; };
}

Paint Vertical(float y0, Rgba top, float y1, Rgba bottom) {
    // Mix clamps t, so rows above y0 get top and rows below y1 get bottom.
    return [=](float, float y) { return Mix(top, bottom, (y - y0) / (y1 - y0)); };
}

Paint Radial(float cx, float cy, float r, Rgba inner, Rgba outer) {
    // The paint goes from inner at the centre to outer at radius r and stays outer beyond r.
    return [=](float x, float y) { return Mix(inner, outer, std::hypot(x - cx, y - cy) / r); };
}
}  // namespace Gradient

Raster::Raster(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<size_t>(width) * height) {}

void Raster::Blend(int x, int y, const Rgba& c, float coverage) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    // The source alpha is scaled by coverage and composited with the over operator in straight
    // alpha. The guard keeps a above zero for the divisions. Half-covered opaque white over opaque
    // black gives keep = 0.5, a = 1 and r = 0.5.
    const float sa = Clamp01(c.a * coverage);
    if (sa <= 0) {
        return;
    }
    Rgba& d = _pixels[y * _width + x];
    const float keep = d.a * (1 - sa);
    const float a = sa + keep;
    d = {(c.r * sa + d.r * keep) / a, (c.g * sa + d.g * keep) / a, (c.b * sa + d.b * keep) / a, a};
}

void Raster::Fill(const Sdf& shape, const Paint& paint) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // A distance ≤ −0.5 gives full coverage, one ≥ 0.5 gives none, and a pixel centre
            // exactly on the edge gets 0.5. Every pixel of the raster is tested for each shape.
            const float coverage = Clamp01(0.5f - shape(px, py));
            if (coverage > 0) {
                Blend(x, y, paint(px, py), coverage);
            }
        }
    }
}

void Raster::Wash(const Paint& paint) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            // Coverage is 1, but the paint's own alpha still limits how much of the pixel is
            // replaced.
            Blend(x, y, paint(x + 0.5f, y + 0.5f), 1);
        }
    }
}

void Raster::Draw(const Raster& picture, int x, int y, float alpha) {
    for (int py = 0; py < picture._height; ++py) {
        for (int px = 0; px < picture._width; ++px) {
            // alpha is passed as coverage and multiplies each source pixel's alpha. Blend drops
            // pixels that fall outside this raster.
            Blend(x + px, y + py, picture.At(px, py), alpha);
        }
    }
}

Raster Raster::Mapped(const std::function<Rgba(const Rgba&)>& map) const {
    Raster copy(*this);
    for (Rgba& p : copy._pixels) {
        // Fully transparent pixels are left as they are, so the map never sees them.
        if (p.a > 0) {
            p = map(p);
        }
    }
    return copy;
}

bool Raster::SavePng(const std::string& path) const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(_pixels.size() * 4);
    const auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255));
    };
    for (const Rgba& p : _pixels) {
        // The transparency test is made after 8-bit rounding, so alpha below 0.5/255 also becomes
        // the magenta key.
        const std::uint8_t alpha = channel(p.a);
        if (alpha == 0) {
            bytes.insert(bytes.end(), {255, 0, 255, 0});
        } else {
            bytes.insert(bytes.end(), {channel(p.r), channel(p.g), channel(p.b), alpha});
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_width);
    image.height = static_cast<png_uint_32>(_height);
    image.format = PNG_FORMAT_RGBA;
    // Uses libpng's simplified write API. The row stride of 0 means tightly packed rows, and a
    // non-zero return means success.
    return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}
