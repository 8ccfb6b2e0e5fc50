#pragma once

// An integer width and height.
class Dimension {
public:
    Dimension() : w(0), h(0) {}
    Dimension(int w, int h) : w(w), h(h) {}
    Dimension(const Dimension& other) = default;
    Dimension& operator=(const Dimension& other) = default;
    virtual ~Dimension() = default;

    void Copy(const Dimension& other) { *this = other; }
    void Set(int newW, int newH);
    bool IsEmpty() const { return w <= 0 || h <= 0; }
    // 0 empty, 1 wider than tall, 2 taller than wide, 3 square.
    int Shape() const;

    bool operator==(const Dimension& other) const { return w == other.w && h == other.h; }
    bool operator!=(const Dimension& other) const { return !(*this == other); }

    int w;
    int h;
};
