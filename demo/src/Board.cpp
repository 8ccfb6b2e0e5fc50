/*
 * Holds the gem grid and a seeded mt19937, so the same seed and calls give the same boards. Reads
 * and writes outside the grid are ignored or read as empty, which lets the line scans look past
 * the edges without checks. A clear step fits together as FindLines, then CellsOf and ScoreFor,
 * then Clear, and only after that CollapseAndRefill, which moves just the non-empty cells. HasMove
 * and Shuffle decide whether play can go on.
 */
#include "Board.h"

#include <algorithm>
#include <cstdlib>

// kinds is clamped, so 10 becomes 7 and 1 becomes 3; every cell starts empty.
Board::Board(int kinds, std::uint32_t seed)
    : _kinds(std::clamp(kinds, kMinKinds, kMaxKinds)), _random(seed) {
    for (auto& row : _cells) {
        std::fill(std::begin(row), std::end(row), kEmpty);
    }
}

bool Board::Inside(int column, int row) {
    return column >= 0 && column < kSize && row >= 0 && row < kSize;
}

// Off-grid cells read as kEmpty, which never equals a gem kind.
int Board::At(int column, int row) const {
    return Inside(column, row) ? _cells[row][column] : kEmpty;
}

void Board::Set(int column, int row, int kind) {
    if (Inside(column, row)) {
        _cells[row][column] = kind;
    }
}

int Board::RandomKind() {
    return std::uniform_int_distribution<int>(0, _kinds - 1)(_random);
}

// A line of three through (column, row) ending there, looking left and up only: enough while
// filling from the top left.
bool Board::MatchesAt(int column, int row) const {
    const int kind = At(column, row);
    if (kind == kEmpty) {
        return false;
    }
    const bool across = At(column - 1, row) == kind && At(column - 2, row) == kind;
    const bool down = At(column, row - 1) == kind && At(column, row - 2) == kind;
    return across || down;
}

// Each cell is redrawn until no line ends at it. The inner loop can always end: the left pair and
// the upper pair rule out at most two kinds, and there are at least three. The whole board is
// redrawn when no move exists.
void Board::FillWithoutMatches() {
    do {
        for (int row = 0; row < kSize; ++row) {
            for (int column = 0; column < kSize; ++column) {
                do {
                    _cells[row][column] = RandomKind();
                } while (MatchesAt(column, row));
            }
        }
    } while (!HasMove());
}

// Manhattan distance 1: diagonal cells are not neighbours.
bool Board::AreNeighbours(Cell a, Cell b) {
    return Inside(a.column, a.row) && Inside(b.column, b.row) &&
           std::abs(a.column - b.column) + std::abs(a.row - b.row) == 1;
}

void Board::Swap(Cell a, Cell b) {
    if (Inside(a.column, a.row) && Inside(b.column, b.row)) {
        std::swap(_cells[a.row][a.column], _cells[b.row][b.column]);
    }
}

// The board is changed and changed back; empty cells never count. FindLines scans the whole board,
// so a line already elsewhere also makes this true.
bool Board::SwapMakesLine(Cell a, Cell b) {
    if (!AreNeighbours(a, b) || At(a) == kEmpty || At(b) == kEmpty) {
        return false;
    }
    Swap(a, b);
    const bool line = !FindLines().empty();
    Swap(a, b);
    return line;
}

std::vector<Board::Line> Board::FindLines() const {
    std::vector<Line> lines;
    // One pass across the rows and one down the columns; d picks the direction.
    for (int d = 0; d < 2; ++d) {
        for (int outer = 0; outer < kSize; ++outer) {
            int start = 0;
            // inner runs to kSize itself so the run ending at the last cell is closed. Row 2 2 2
            // 5... ends a run of three at inner 3, which becomes a line of cells 0 to 2.
            for (int inner = 1; inner <= kSize; ++inner) {
                const auto at = [&](int i) { return d == 0 ? At(i, outer) : At(outer, i); };
                if (inner < kSize && at(inner) == at(start)) {
                    continue;
                }
                // Runs of empty cells are never lines.
                if (inner - start >= 3 && at(start) != kEmpty) {
                    Line line;
                    for (int i = start; i < inner; ++i) {
                        line.cells.push_back(d == 0 ? Cell{i, outer} : Cell{outer, i});
                    }
                    lines.push_back(std::move(line));
                }
                start = inner;
            }
        }
    }
    return lines;
}

// A cell where two lines cross, as in an L or T, is listed once.
std::vector<Board::Cell> Board::CellsOf(const std::vector<Line>& lines) {
    std::vector<Cell> cells;
    for (const Line& line : lines) {
        for (const Cell& cell : line.cells) {
            if (std::find(cells.begin(), cells.end(), cell) == cells.end()) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

int Board::ScoreFor(const std::vector<Line>& lines, int chain) {
    int points = 0;
    for (const Line& line : lines) {
        const int length = static_cast<int>(line.cells.size());
        // A line of 5 in chain 2 scores 50 + 20 = 70, times 2 = 140; a chain below 1 counts as 1.
        points += 10 * length + 10 * std::max(0, length - 3);
    }
    return points * std::max(1, chain);
}

void Board::Clear(const std::vector<Cell>& cells) {
    for (const Cell& cell : cells) {
        Set(cell.column, cell.row, kEmpty);
    }
}

// Each column is walked bottom up, target being the next row a gem rests in. With two cells
// missing, new gems for rows 1 and 0 start at rows -1 and -2.
std::vector<Board::Fall> Board::CollapseAndRefill() {
    std::vector<Fall> falls;
    for (int column = 0; column < kSize; ++column) {
        int target = kSize - 1;
        for (int row = kSize - 1; row >= 0; --row) {
            const int kind = _cells[row][column];
            if (kind == kEmpty) {
                continue;
            }
            if (row != target) {
                _cells[target][column] = kind;
                _cells[row][column] = kEmpty;
                falls.push_back({column, row, target, kind, false});
            }
            --target;
        }
        // The new gems stack above the board in the order they will rest.
        const int missing = target + 1;
        for (int row = target; row >= 0; --row) {
            const int kind = RandomKind();
            _cells[row][column] = kind;
            falls.push_back({column, row - missing, row, kind, true});
        }
    }
    return falls;
}

// Trying only the right and lower neighbour covers every pair once; the first pair found is
// returned, and the hint is written only when both pointers are given.
bool Board::HasMove(Cell* hintA, Cell* hintB) {
    for (int row = 0; row < kSize; ++row) {
        for (int column = 0; column < kSize; ++column) {
            const Cell here{column, row};
            for (const Cell there : {Cell{column + 1, row}, Cell{column, row + 1}}) {
                if (SwapMakesLine(here, there)) {
                    if (hintA && hintB) {
                        *hintA = here;
                        *hintB = there;
                    }
                    return true;
                }
            }
        }
    }
    return false;
}

// The shuffle keeps the same gems; after 100 arrangements with a line or no move, the board is
// filled anew.
void Board::Shuffle() {
    std::vector<int> gems;
    for (const auto& row : _cells) {
        gems.insert(gems.end(), std::begin(row), std::end(row));
    }
    // A board whose gems can never be arranged into a move (few gems of each kind) is filled
    // anew instead of shuffled for ever.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::shuffle(gems.begin(), gems.end(), _random);
        for (int i = 0; i < kSize * kSize; ++i) {
            _cells[i / kSize][i % kSize] = gems[i];
        }
        if (FindLines().empty() && HasMove()) {
            return;
        }
    }
    FillWithoutMatches();
}
