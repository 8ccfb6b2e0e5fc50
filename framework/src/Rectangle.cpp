/*
 * Implements the rectangle's arithmetic and hit tests, doing sums in long long and narrowing
 * results back into the Sint16 position and size fields. Freed Rectangle blocks are recycled
 * through a per-thread list. Rectangle's operator new takes a block from that list when one is
 * there, and operator delete returns blocks to it up to a cap. Blocks of any other size, and all
 * blocks under the address sanitizer, go straight to the global heap.
 */
#include "Rectangle.h"

#include <algorithm>
#include <new>

// Screen size shared by all rectangles, set through SetScreenWH.
int Rectangle::screenW = 0;
int Rectangle::screenH = 0;

namespace {

Sint16 To16(long long value) {
    return static_cast<Sint16>(value);
}

// The closed span [start, start + length - 1] of one axis.
struct Span {
    long long first;
    long long last;
    // A closed interval: both ends count.
    bool Holds(long long value) const { return value >= first && value <= last; }
};

// The shorter span (or either, when equal) overlaps the other when one of its ends lies in it.
bool SpansOverlap(long long start1, long long length1, long long start2, long long length2) {
    const Span one{start1, start1 + length1 - 1};
    const Span two{start2, start2 + length2 - 1};
    const Span& shorter = length1 <= length2 ? one : two;
    const Span& longer = length1 <= length2 ? two : one;
    // Testing only the shorter span's ends suffices, since a longer span can't lie inside a
    // shorter one. [0, 9] and [5, 14] are of equal length, so [0, 9] is taken as the shorter, and
    // 9 lies in [5, 14].
    return longer.Holds(shorter.first) || longer.Holds(shorter.last);
}

// Wraps value into [start, start + length) the way repeated adding or subtracting would.
long long WrapInto(long long value, long long start, long long length) {
    // The % keeps the sign of value - start, so a negative remainder is moved up by one length:
    // value -3, start 0, length 10 gives -3, then 7.
    long long offset = (value - start) % length;
    if (offset < 0) {
        offset += length;
    }
    return start + offset;
}

// Freed rectangle blocks of this thread, linked through their first bytes. A block freed on
// another thread than the one that made it simply joins that thread's list.
struct SpareBlock {
    SpareBlock* next;
};

class SpareRectangles {
public:
    SpareRectangles() = default;
    SpareRectangles(const SpareRectangles&) = delete;
    SpareRectangles& operator=(const SpareRectangles&) = delete;
    ~SpareRectangles() {
        // Frees every kept block to the global heap when the thread's list is destroyed.
        while (_first) {
            SpareBlock* next = _first->next;
            ::operator delete(_first);
            _first = next;
        }
        _count = 0;
        // Rectangles freed later on this thread go back to the heap.
        _closed = true;
    }
    void* Take() {
        SpareBlock* block = _first;
        if (block) {
            _first = block->next;
            --_count;
        }
        return block;
    }
    bool Keep(void* block) {
        // Refused once the list is closed or holds kMaxSpare blocks; the caller then frees the
        // block itself.
        if (_closed || _count >= kMaxSpare) {
            return false;
        }
        // The SpareBlock is built in the freed block's own bytes, so the list needs no memory of
        // its own.
        _first = new (block) SpareBlock{_first};
        ++_count;
        return true;
    }

private:
    // Enough for the areas of a few thousand moving members.
    static constexpr size_t kMaxSpare = 16384;
    SpareBlock* _first = nullptr;
    size_t _count = 0;
    bool _closed = false;
};

// The address sanitizer must see every rectangle freed, to catch a use after the free.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARVO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ARVO_ADDRESS_SANITIZER)
constexpr bool kKeepSpares = false;
#else
constexpr bool kKeepSpares = true;
#endif

// One list per thread, so Take and Keep need no locking.
thread_local SpareRectangles spares;

}  // namespace

void* Rectangle::operator new(std::size_t size) {
    // Only requests of exactly one Rectangle's size use the list, since each kept block has that
    // size.
    if (kKeepSpares && size == sizeof(Rectangle)) {
        if (void* block = spares.Take()) {
            return block;
        }
    }
    return ::operator new(size);
}

void Rectangle::operator delete(void* block, std::size_t size) noexcept {
    // Deleting null does nothing, as with the global operator.
    if (!block) {
        return;
    }
    if (kKeepSpares && size == sizeof(Rectangle) && spares.Keep(block)) {
        return;
    }
    ::operator delete(block);
}

void Rectangle::SetEmpty() {
    Set(0, 0, 0, 0);
    life = kFreshLife;
}

void Rectangle::Offset(int dx, int dy) {
    // Sums are done in long long and cut back to 16 bits, the fields' width.
    x = To16(x + static_cast<long long>(dx));
    y = To16(y + static_cast<long long>(dy));
}

Rectangle& Rectangle::operator+=(const FrPoint& point) {
    Offset(point);
    return *this;
}

Rectangle& Rectangle::operator-=(const FrPoint& point) {
    x = To16(x - static_cast<long long>(point.x));
    y = To16(y - static_cast<long long>(point.y));
    return *this;
}

Rectangle Rectangle::operator+(const FrPoint& point) const {
    Rectangle result(*this);
    return result += point;
}

Rectangle Rectangle::operator-(const FrPoint& point) const {
    Rectangle result(*this);
    return result -= point;
}

Rectangle Rectangle::operator+(const Dimension& size) const {
    Rectangle result(*this);
    result.w = To16(w + static_cast<long long>(size.w));
    result.h = To16(h + static_cast<long long>(size.h));
    return result;
}

Rectangle Rectangle::operator-(const Dimension& size) const {
    Rectangle result(*this);
    result.w = To16(w - static_cast<long long>(size.w));
    result.h = To16(h - static_cast<long long>(size.h));
    return result;
}

Rectangle Rectangle::operator+(const Rectangle& other) const {
    Rectangle result;
    // Bounding box of both: (0, 0, 10, 10) + (5, 5, 10, 10) gives (0, 0, 15, 15) with the larger
    // life. A box with no width or height leaves the default-constructed result.
    const int left = std::min(x, other.x);
    const int top = std::min(y, other.y);
    const int right = std::max(x + w, other.x + other.w);
    const int bottom = std::max(y + h, other.y + other.h);
    if (right - left > 0 && bottom - top > 0) {
        result.Set(left, top, right - left, bottom - top);
        result.life = std::max(life, other.life);
    }
    return result;
}

Rectangle Rectangle::operator-(const Rectangle& other) const {
    Rectangle result;
    // Overlap of both: (0, 0, 10, 10) - (5, 5, 10, 10) gives (5, 5, 5, 5). Rectangles that do not
    // overlap, or only touch, give the default-constructed result.
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const int right = std::min(x + w, other.x + other.w);
    const int bottom = std::min(y + h, other.y + other.h);
    if (right - left > 0 && bottom - top > 0) {
        result.Set(left, top, right - left, bottom - top);
    }
    return result;
}

Rectangle& Rectangle::operator+=(const Rectangle& other) {
    return *this = *this + other;
}

Rectangle& Rectangle::operator-=(const Rectangle& other) {
    return *this = *this - other;
}

bool Rectangle::operator==(const Rectangle& other) const {
    // Only position and size are compared; life is not.
    return x == other.x && y == other.y && w == other.w && h == other.h;
}

bool Rectangle::Contains(int px, int py) const {
    // The distances are taken as 16-bit values, like the fields themselves.
    const Sint16 dx = To16(static_cast<long long>(px) - x);
    const Sint16 dy = To16(static_cast<long long>(py) - y);
    // Half-open: the left and top edges are inside, the right and bottom ones are not. px 5 with x
    // 10 gives dx -5, so the point is outside.
    return dx >= 0 && dy >= 0 && dx < w && dy < h;
}

FrPoint Rectangle::Clip(FrPoint point) const {
    point.x = std::max(point.x, static_cast<int>(x));
    point.y = std::max(point.y, static_cast<int>(y));
    // Clamps to the last pixel inside: point (20, -3) in (0, 0, 10, 10) becomes (9, 0).
    if (point.x >= x + w) {
        point.x = x + w - 1;
    }
    if (point.y >= y + h) {
        point.y = y + h - 1;
    }
    return point;
}

FrPoint Rectangle::Wrap(FrPoint point) const {
    // An empty rectangle gives (0, 0).
    if (IsEmpty()) {
        return FrPoint(0, 0);
    }
    point.x = static_cast<int>(WrapInto(point.x, x, w));
    point.y = static_cast<int>(WrapInto(point.y, y, h));
    return point;
}

void Rectangle::SetScreenWH(int width, int height) {
    screenW = width;
    screenH = height;
}

bool Rectangle::QuickIntersects(const Rectangle& other) const {
    // Edges are inclusive here, so touching rectangles count: (0, 0, 10, 10) and (10, 0, 5, 5)
    // pass, since 10 >= 10.
    return x <= other.x + other.w && y <= other.y + other.h && x + w >= other.x && y + h >= other.y;
}

bool Rectangle::Intersects(const Rectangle& other, int l1, int t1, int r1, int b1, int l2, int t2,
                           int r2, int b2) const {
    return Intersects(*this, other, l1, t1, r1, b1, l2, t2, r2, b2);
}

bool Rectangle::Intersects(const Rectangle& first, const Rectangle& second, int l1, int t1, int r1,
                           int b1, int l2, int t2, int r2, int b2) const {
    // Each of l, t, r and b insets the rectangle from that side: l1 3 and r1 2 turn x 10, w 20
    // into x 13, w 15.
    const long long x1 = first.x + static_cast<long long>(l1);
    const long long w1 = first.w - (static_cast<long long>(l1) + r1);
    const long long y1 = first.y + static_cast<long long>(t1);
    const long long h1 = first.h - (static_cast<long long>(t1) + b1);
    const long long x2 = second.x + static_cast<long long>(l2);
    const long long w2 = second.w - (static_cast<long long>(l2) + r2);
    const long long y2 = second.y + static_cast<long long>(t2);
    const long long h2 = second.h - (static_cast<long long>(t2) + b2);
    // The insets' rectangles overlap only when their spans overlap on both axes.
    return SpansOverlap(x1, w1, x2, w2) && SpansOverlap(y1, h1, y2, h2);
}

Rectangle operator+(const FrPoint& point, const Rectangle& rect) {
    return rect + point;
}

Rectangle operator-(const FrPoint& point, const Rectangle& rect) {
    return rect - point;
}
