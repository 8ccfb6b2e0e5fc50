#pragma once

#include <cstdint>
#include <random>
#include <vector>

// The rules of the match-three board, free of any drawing: gems in an 8 x 8 grid, swaps that
// must make a line, lines of three or more that clear and score, gravity, refill and the check
// that a move is left. Row 0 is the top row.
class Board {
public:
    static constexpr int kSize = 8;
    static constexpr int kEmpty = -1;
    static constexpr int kMinKinds = 3;
    static constexpr int kMaxKinds = 7;

    struct Cell {
        int column = 0;
        int row = 0;
        bool operator==(const Cell&) const = default;
    };

    // One straight line of equal gems, three or more long.
    struct Line {
        std::vector<Cell> cells;
    };

    // A gem that comes to rest in a new row after a clear: a gem already on the board falls
    // from fromRow; a new gem (isNew) enters from above the board, fromRow being negative.
    struct Fall {
        int column = 0;
        int fromRow = 0;
        int toRow = 0;
        int kind = 0;
        bool isNew = false;
    };

    // kinds is limited to kMinKinds..kMaxKinds.
    Board(int kinds, std::uint32_t seed);

    int Kinds() const { return _kinds; }
    int At(int column, int row) const;
    int At(Cell cell) const { return At(cell.column, cell.row); }
    void Set(int column, int row, int kind);
    static bool Inside(int column, int row);

    // Fills every cell at random so that nothing matches yet and at least one move exists.
    void FillWithoutMatches();

    static bool AreNeighbours(Cell a, Cell b);
    // Exchanges two cells whatever they hold.
    void Swap(Cell a, Cell b);
    // True when swapping these neighbours makes a line; the board is left unchanged.
    bool SwapMakesLine(Cell a, Cell b);

    // Every horizontal and vertical run of three or more equal gems.
    std::vector<Line> FindLines() const;
    // The distinct cells of all the lines.
    static std::vector<Cell> CellsOf(const std::vector<Line>& lines);
    // Points for the lines of one step of a cascade (chain 1 for the player's own move):
    // 10 per gem, 10 more per gem beyond three in a line, times the chain.
    static int ScoreFor(const std::vector<Line>& lines, int chain);
    void Clear(const std::vector<Cell>& cells);

    // Lets the gems above empty cells fall and fills the top with new gems; returns every gem
    // that moved or appeared.
    std::vector<Fall> CollapseAndRefill();

    // True when some swap of neighbours makes a line; hint gets one such pair.
    bool HasMove(Cell* hintA = nullptr, Cell* hintB = nullptr);
    // Rearranges the gems at random until nothing matches and a move exists.
    void Shuffle();

private:
    int RandomKind();
    bool MatchesAt(int column, int row) const;

    int _kinds;
    std::mt19937 _random;
    int _cells[kSize][kSize];
};
