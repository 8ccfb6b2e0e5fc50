/*
 * Tests the gem board: BoardOf lays out exact boards from rows of letters, and the tests check
 * line finding, scoring, swap checks, falling gems with refill, new and shuffled boards, the
 * limits on kinds and a full cascade loop. Cells are written as {column, row}, the same order At
 * and Set take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Board.h"

namespace {

// A board laid out from rows of letters: 'a' is kind 0, 'b' kind 1 ..., '.' empty.
Board BoardOf(const std::vector<std::string>& rows, int kinds = 5) {
    // The second argument is the seed that later tests vary. Every cell is then overwritten, so
    // each row string needs at least kSize letters.
    Board board(kinds, 1);
    for (int row = 0; row < Board::kSize; ++row) {
        for (int column = 0; column < Board::kSize; ++column) {
            const char c = rows[row][column];
            board.Set(column, row, c == '.' ? Board::kEmpty : c - 'a');
        }
    }
    return board;
}

// No line anywhere: a pattern of five kinds that never repeats three times in a line.
const std::vector<std::string> kQuiet = {
    "abcdeabc", "cdeabcde", "eabcdeab", "bcdeabcd", "deabcdea", "abcdeabc", "cdeabcde", "eabcdeab",
};

}  // namespace

TEST(Board, FindsLinesAcrossAndDownOfThreeOrMore) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<size_t> lengths;
    };
    // In the cross, row 2 holds "ccc" at columns 2-4 and column 3 holds 'c' in rows 1-3. They
    // share (3,2), yet come back as two lines of three. In the five-down case, column 0 holds 'a'
    // from row 3 to row 7.
    const std::vector<Case> cases = {
        {"none", kQuiet, {}},
        {"three across at the right edge",
         {"abcdeddd", "cdeabcde", "eabcdeab", "bcdeabcd", "deabcdea", "abcdeabc", "cdeabcde",
          "eabcdeab"},
         {3}},
        {"five down at the bottom",
         {"abcdeabc", "cdeabcde", "eabcdeab", "acdeabcd", "aeabcdea", "abcdeabc", "acdeabcd",
          "aabcdeab"},
         {5}},
        {"a cross makes two lines",
         {"abcdeabc", "cdecbcde", "eaccceab", "bcdcabcd", "deabcdea", "abcdeabc", "cdeabcde",
          "eabcdeab"},
         {3, 3}},
    };
    for (const Case& c : cases) {
        const Board board = BoardOf(c.rows);
        std::vector<size_t> lengths;
        for (const Board::Line& line : board.FindLines()) {
            lengths.push_back(line.cells.size());
        }
        EXPECT_EQ(lengths, c.lengths) << c.name;
    }
}

TEST(Board, EmptyCellsNeverFormALine) {
    Board board = BoardOf(kQuiet);
    board.Clear({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(board.FindLines().empty());
}

TEST(Board, ScoresTenAGemMoreForLongLinesAndMultipliesByTheChain) {
    Board::Line three{{{0, 0}, {1, 0}, {2, 0}}};
    Board::Line five{{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}};
    // Three gems score 30, which is ten each; five score 70, more than ten a gem; both lines on
    // chain 3 score (30 + 70) * 3 = 300.
    EXPECT_EQ(Board::ScoreFor({three}, 1), 30);
    EXPECT_EQ(Board::ScoreFor({five}, 1), 70);
    EXPECT_EQ(Board::ScoreFor({three, five}, 3), 300);
    EXPECT_EQ(Board::ScoreFor({}, 2), 0);
}

TEST(Board, CellsOfCrossingLinesCountTheSharedCellOnce) {
    Board::Line across{{{1, 2}, {2, 2}, {3, 2}}};
    Board::Line down{{{2, 1}, {2, 2}, {2, 3}}};
    // Two lines of three that share (2,2) give 3 + 3 - 1 = 5 cells.
    EXPECT_EQ(Board::CellsOf({across, down}).size(), 5u);
}

TEST(Board, SwapMustMakeALineAndLeavesTheBoardAsItWas) {
    // Swapping (3,0) and (3,1) brings a 'd' beside "dd" in the top row.
    Board board = BoardOf({"ddbdeabc", "cdeabcde", "eabcdeab", "bcdeabcd", "deabcdea", "abcdeabc",
                           "cdeabcde", "eabcdeab"});
    ASSERT_TRUE(board.FindLines().empty());
    // Bringing the 'e' from (2,1) into row 0 gives "ddedeabc", which has no three alike.
    EXPECT_FALSE(board.SwapMakesLine({2, 0}, {2, 1}));
    EXPECT_FALSE(board.SwapMakesLine({0, 0}, {2, 0})) << "not neighbours";
    EXPECT_FALSE(board.SwapMakesLine({7, 7}, {8, 7})) << "off the board";
    // Trading the 'b' at (2,0) for the 'd' at (3,0) gives row 0 "dddbeabc", a line at columns 0-2.
    EXPECT_TRUE(board.SwapMakesLine({2, 0}, {3, 0}));
    // SwapMakesLine only tests the swap: the 'b' (kind 1) and the 'd' (kind 3) are back in place
    // afterwards.
    EXPECT_EQ(board.At(2, 0), 1);
    EXPECT_EQ(board.At(3, 0), 3);
}

TEST(Board, GravityDropsGemsIntoHolesAndRefillsFromAbove) {
    Board board = BoardOf(kQuiet);
    // A hole of two in column 4 (rows 5 and 6) and one at the top of column 0.
    const int above = board.At(4, 4);
    const int top = board.At(4, 0);
    board.Clear({{4, 5}, {4, 6}, {0, 0}});
    const std::vector<Board::Fall> falls = board.CollapseAndRefill();
    for (int row = 0; row < Board::kSize; ++row) {
        for (int column = 0; column < Board::kSize; ++column) {
            EXPECT_NE(board.At(column, row), Board::kEmpty) << column << "," << row;
        }
    }
    // The gem from row 4 falls two places into row 6, and the gem from the top falls into row 2.
    EXPECT_EQ(board.At(4, 6), above);
    EXPECT_EQ(board.At(4, 2), top);
    int newGems = 0;
    for (const Board::Fall& fall : falls) {
        EXPECT_EQ(board.At(fall.column, fall.toRow), fall.kind);
        if (fall.isNew) {
            ++newGems;
            EXPECT_LT(fall.fromRow, 0) << "new gems enter from above the board";
        } else {
            EXPECT_EQ(fall.column, 4);
            EXPECT_EQ(fall.toRow - fall.fromRow, 2);
        }
    }
    // Three new gems fill the three holes: two enter column 4 and one enters column 0.
    EXPECT_EQ(newGems, 3);
    EXPECT_EQ(falls.size(), 3u + 5u) << "rows 0-4 of column 4 fall two places";
}

TEST(Board, NewBoardsHaveNoLinesAndAMove) {
    // Twenty-five seeds with seven kinds each; the pair that HasMove returns is checked again with
    // SwapMakesLine.
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
        Board board(7, seed);
        board.FillWithoutMatches();
        EXPECT_TRUE(board.FindLines().empty()) << seed;
        Board::Cell a;
        Board::Cell b;
        ASSERT_TRUE(board.HasMove(&a, &b)) << seed;
        EXPECT_TRUE(board.SwapMakesLine(a, b)) << seed;
    }
}

TEST(Board, ABoardWithoutMovesIsNoticedAndShuffledIntoOne) {
    // Three kinds in a pattern where no swap lines up three.
    Board board = BoardOf({"abcabcab", "bcabcabc", "cabcabca", "abcabcab", "bcabcabc", "cabcabca",
                           "abcabcab", "bcabcabc"},
                          3);
    ASSERT_TRUE(board.FindLines().empty());
    EXPECT_FALSE(board.HasMove());
    // Shuffle must create a move and still leave the board without any line.
    board.Shuffle();
    EXPECT_TRUE(board.FindLines().empty());
    EXPECT_TRUE(board.HasMove());
}

TEST(Board, KindsAreKeptWithinTheArt) {
    EXPECT_EQ(Board(1, 1).Kinds(), Board::kMinKinds);
    EXPECT_EQ(Board(99, 1).Kinds(), Board::kMaxKinds);
}

TEST(Board, CascadesEndWithAFullBoardWithoutLines) {
    Board board(4, 3);
    board.FillWithoutMatches();
    Board::Cell a;
    Board::Cell b;
    ASSERT_TRUE(board.HasMove(&a, &b));
    board.Swap(a, b);
    int chain = 0;
    int score = 0;
    // Each pass scores its lines with the next chain number, clears their cells and lets the gems
    // fall, and the limit of 100 stops a loop that never settles. The first pass has at least one
    // line of three at chain 1, which is worth at least 30.
    for (auto lines = board.FindLines(); !lines.empty(); lines = board.FindLines()) {
        score += Board::ScoreFor(lines, ++chain);
        board.Clear(Board::CellsOf(lines));
        board.CollapseAndRefill();
        ASSERT_LT(chain, 100);
    }
    EXPECT_GE(chain, 1);
    EXPECT_GE(score, 30);
}
