#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

class Rectangle;

// The dirty areas of one frame, with their edges worked out once, for the members that test
// themselves against every area. With many areas a coarse grid over them lets a small member
// find the few it overlaps without testing the rest. Painting never changes the areas, so the
// index stays valid until the next Collect.
class PaintAreas {
public:
    // An area by its edges, right = x + w and bottom = y + h; an empty area has right = INT_MIN
    // so that it overlaps nothing.
    struct Area {
        int left;
        int top;
        int right;
        int bottom;
        Rectangle* rect;
    };
    // A member's screen box by its edges; an empty box has right = INT_MIN.
    struct Box {
        int left;
        int top;
        int right;
        int bottom;
    };

    // Takes the areas of the list, in its order (null entries are left out), and indexes them.
    void Collect(const std::list<Rectangle*>& rects);
    // The size of the list last collected, so that a caller sees when it changed.
    size_t CollectedFrom() const { return _collectedFrom; }
    const std::vector<Area>& Entries() const { return _areas; }
    // The box around every area that is not empty; right = INT_MIN when there is none.
    Area Bounds() const;

    // The size of a grid's cells, as a shift, for a grid whose farthest pixel lies farthestX and
    // farthestY from its origin: cells of at least 64 pixels, and at most 64 across either way
    // however far the grid spreads. The frame's merge lays its grid out the same way.
    static int CellShift(int farthestX, int farthestY);

    static bool Overlap(const Box& box, const Area& area) {
        return (box.left < area.right) & (area.left < box.right) & (box.top < area.bottom) &
               (area.top < box.bottom);
    }

    // True when the box overlaps at least one area.
    bool AnyOverlaps(const Box& box) const;
    // Writes the indexes of the areas the box overlaps, in ascending order, into found and
    // returns their number. Returns -1 when the index does not serve (few areas, a box that
    // spans the grid, or more than capacity areas found): the caller then tests every area.
    int Overlapping(const Box& box, uint32_t* found, int capacity) const;

private:
    struct CellRange {
        int firstColumn;
        int lastColumn;
        int firstRow;
        int lastRow;
    };
    void BuildGrid();
    // The cells the box reaches, clipped to the grid; false when it reaches none.
    bool CellsOf(const Box& box, CellRange& range) const;
    // Calls visit (area index, cell) for every grid cell each area reaches.
    template <typename Visit>
    void ForEachAreaCell(Visit visit) const;
    // Calls visit (area index, cell column, cell row) for every area listed in the range's cells,
    // once for each cell; visit returns false to stop.
    template <typename Visit>
    void ForEachListed(const CellRange& range, Visit visit) const;

    std::vector<Area> _areas;
    size_t _collectedFrom = 0;
    // The grid: cell (column, row) lists the areas reaching into it, as the indexes
    // _cellAreas[_cellStarts[cell] .. _cellStarts[cell + 1]). Not built for few areas.
    bool _gridBuilt = false;
    int _originX = 0;
    int _originY = 0;
    int _shift = 0;
    int _columns = 0;
    int _rows = 0;
    std::vector<uint32_t> _cellStarts;
    std::vector<uint32_t> _cellAreas;
    // Where the next index of each cell goes while the grid is filled.
    std::vector<uint32_t> _cellFill;
};
