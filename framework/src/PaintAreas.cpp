/*
 * Keeps the areas collected from a rectangle list and answers whether, and which, of them meet a
 * box. With up to eight areas every query tests them all. With more, Collect builds a grid of
 * square cells and stores the area indices per cell in one flat array indexed through prefix sums.
 * Collect must run before any query, and Overlapping returns -1 whenever every area should be
 * tested instead.
 */
#include "PaintAreas.h"

#include <algorithm>
#include <climits>

#include "Rectangle.h"

namespace {

// Up to this many areas every member simply tests them all.
constexpr size_t kAreasWithoutGrid = 8;

bool SameArea(const PaintAreas::Area& a, const PaintAreas::Area& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom &&
           a.rect == b.rect;
}

}  // namespace

void PaintAreas::Collect(const std::list<Rectangle*>& rects) {
    _collectedFrom = rects.size();
    // The frame collects its areas before the background and again before the members; the
    // grid is rebuilt only when they changed in between.
    bool same = true;
    size_t count = 0;
    for (Rectangle* rect : rects) {
        if (!rect) {
            continue;
        }
        const bool empty = rect->IsEmpty();
        // An empty rectangle keeps its left, top and bottom but gets right INT_MIN, the mark that
        // Bounds, CellsOf and ForEachAreaCell use to leave it out.
        const Area area{rect->x, rect->y, empty ? INT_MIN : rect->x + rect->w, rect->y + rect->h,
                        rect};
        if (count < _areas.size()) {
            same = same && SameArea(_areas[count], area);
            _areas[count] = area;
        } else {
            same = false;
            _areas.push_back(area);
        }
        ++count;
    }
    if (count != _areas.size()) {
        same = false;
        _areas.resize(count);
    }
    // Unchanged areas keep the grid built for them (or its absence, for none or few).
    if (same) {
        return;
    }
    // With eight or fewer areas, or when all of them are empty, the grid stays unbuilt and queries
    // test every area.
    _gridBuilt = false;
    if (_areas.size() > kAreasWithoutGrid) {
        BuildGrid();
    }
}

// Cells start at 64 pixels and double until fewer than 64 span each direction. A farthest x of
// 5000 gives 5000 >> 6 = 78, which is too many, then 5000 >> 7 = 39, so the shift is 7.
int PaintAreas::CellShift(int farthestX, int farthestY) {
    constexpr int kMinCellShift = 6;
    constexpr int kMaxCellsAcross = 64;
    int shift = kMinCellShift;
    while ((farthestX >> shift) >= kMaxCellsAcross || (farthestY >> shift) >= kMaxCellsAcross) {
        ++shift;
    }
    return shift;
}

PaintAreas::Area PaintAreas::Bounds() const {
    Area bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN, nullptr};
    for (const Area& area : _areas) {
        if (area.right != INT_MIN) {
            bounds.left = std::min(bounds.left, area.left);
            bounds.top = std::min(bounds.top, area.top);
            bounds.right = std::max(bounds.right, area.right);
            bounds.bottom = std::max(bounds.bottom, area.bottom);
        }
    }
    return bounds;
}

void PaintAreas::BuildGrid() {
    const Area bounds = Bounds();
    if (bounds.right == INT_MIN) {
        return;
    }
    const int left = bounds.left, top = bounds.top, right = bounds.right, bottom = bounds.bottom;
    // Edges are exclusive, hence the - 1: a span of 128 pixels at shift 6 gives (127 >> 6) + 1 = 2
    // columns.
    const int shift = CellShift(right - 1 - left, bottom - 1 - top);
    _originX = left;
    _originY = top;
    _shift = shift;
    _columns = ((right - 1 - left) >> shift) + 1;
    _rows = ((bottom - 1 - top) >> shift) + 1;
    const size_t cells = static_cast<size_t>(_columns) * static_cast<size_t>(_rows);
    // Counted first, then filled: one flat list, no list per cell.
    _cellStarts.assign(cells + 1, 0);
    ForEachAreaCell([this](size_t, size_t cell) { ++_cellStarts[cell + 1]; });
    for (size_t cell = 0; cell < cells; ++cell) {
        _cellStarts[cell + 1] += _cellStarts[cell];
    }
    _cellAreas.resize(_cellStarts[cells]);
    // A write cursor per cell. Both passes visit the areas in the same order, so each cell's
    // indices end up ascending.
    _cellFill.assign(_cellStarts.begin(), _cellStarts.end() - 1);
    ForEachAreaCell([this](size_t index, size_t cell) {
        _cellAreas[_cellFill[cell]++] = static_cast<uint32_t>(index);
    });
    _gridBuilt = true;
}

template <typename Visit>
void PaintAreas::ForEachAreaCell(Visit visit) const {
    for (size_t index = 0; index < _areas.size(); ++index) {
        const Area& area = _areas[index];
        CellRange range{};
        if (area.right == INT_MIN ||
            !CellsOf({area.left, area.top, area.right, area.bottom}, range)) {
            continue;
        }
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
                visit(index, static_cast<size_t>(row * _columns + column));
            }
        }
    }
}

// Gives the inclusive cell range under the box, or false when the box is empty or lies outside the
// grid.
bool PaintAreas::CellsOf(const Box& box, CellRange& range) const {
    if (box.right == INT_MIN || box.right <= box.left || box.bottom <= box.top) {
        return false;
    }
    // Edges as offsets from the grid's origin, clipped to it. Rectangles have 16-bit edges, so
    // none of this overflows.
    const int left = std::max(0, box.left - _originX);
    const int top = std::max(0, box.top - _originY);
    const int right = std::min(_columns << _shift, box.right - _originX);
    const int bottom = std::min(_rows << _shift, box.bottom - _originY);
    if (right <= left || bottom <= top) {
        return false;
    }
    // With origin 0 and shift 6, a box from x 10 to 130 covers columns 0 to (129 >> 6) = 2.
    range = {left >> _shift, (right - 1) >> _shift, top >> _shift, (bottom - 1) >> _shift};
    return true;
}

template <typename Visit>
void PaintAreas::ForEachListed(const CellRange& range, Visit visit) const {
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            const size_t cell = static_cast<size_t>(row * _columns + column);
            for (uint32_t k = _cellStarts[cell]; k < _cellStarts[cell + 1]; ++k) {
                if (!visit(_cellAreas[k], column, row)) {
                    return;
                }
            }
        }
    }
}

bool PaintAreas::AnyOverlaps(const Box& box) const {
    if (!_gridBuilt) {
        return std::any_of(_areas.begin(), _areas.end(),
                           [&box](const Area& area) { return Overlap(box, area); });
    }
    CellRange range{};
    if (!CellsOf(box, range)) {
        return false;
    }
    bool found = false;
    ForEachListed(range, [&](uint32_t index, int, int) {
        found = Overlap(box, _areas[index]);
        return !found;
    });
    return found;
}

// Writes the indices of overlapping areas into found and returns their count. -1 means test every
// area instead, which also happens when more than capacity areas overlap.
int PaintAreas::Overlapping(const Box& box, uint32_t* found, int capacity) const {
    if (!_gridBuilt) {
        return -1;
    }
    CellRange range{};
    if (!CellsOf(box, range)) {
        return 0;
    }
    // A box over most of the grid meets most areas: testing them all in order is quicker.
    if ((range.lastColumn - range.firstColumn + 1) * (range.lastRow - range.firstRow + 1) * 2 >
        _columns * _rows) {
        return -1;
    }
    int count = 0;
    ForEachListed(range, [&](uint32_t index, int column, int row) {
        const Area& area = _areas[index];
        // An area listed in several cells of the range is taken in the first of them only.
        const int areaColumn = (area.left - _originX) >> _shift;
        const int areaRow = (area.top - _originY) >> _shift;
        // An area spanning columns 2 to 4, met by a range starting at column 3, is taken at column
        // 3: the later of its own first cell and the range's.
        if (column != std::max(areaColumn, range.firstColumn) ||
            row != std::max(areaRow, range.firstRow) || !Overlap(box, area)) {
            return true;
        }
        if (count == capacity) {
            count = -1;
            return false;
        }
        found[count++] = index;
        return true;
    });
    // Cell order scatters the indices; sorting puts them back in list order.
    if (count > 1) {
        std::sort(found, found + count);
    }
    return count;
}
