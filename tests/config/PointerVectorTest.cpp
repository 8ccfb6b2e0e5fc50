/*
 * Checks PointerVector, a list of non-null pointers with a fixed number of slots. Pushes fill
 * slots in order and Erase moves later items down. Refused operations return false, leave the
 * contents as they were, and write the failed condition to the debug log, which ReadLog flushes
 * and reads back.
 */
#include <gtest/gtest.h>

#include <string>

#include "Debug.h"
#include "PointerVector.h"
#include "TestFolders.h"

namespace {

std::string ReadLog() {
    // A throwaway Debug object flushes buffered log lines so that debug.txt holds this test's
    // messages.
    Debug flusher("flusher");
    flusher.DebugFlush();
    return TestFolders::ReadFile(TestFolders::Support() + "debug.txt");
}

class PointerVectorTest : public ::testing::Test {
protected:
    // Zeroed storage whose six addresses serve as distinct non-null items.
    int _items[6] = {};
    void* Item(int i) { return &_items[i]; }
};

TEST_F(PointerVectorTest, PushesFillTheCapacityInOrder) {
    PointerVector vector(2);
    EXPECT_EQ(vector.Capacity(), 2);
    EXPECT_TRUE(vector.PushBack(Item(0)));
    EXPECT_TRUE(vector.PushBack(Item(1)));
    ASSERT_EQ(vector.Size(), 2);
    EXPECT_EQ(vector[0], Item(0));
    EXPECT_EQ(vector[1], Item(1));
}

TEST_F(PointerVectorTest, EraseOfFirstInFullVectorMovesSecondDownAndFreesTheSlot) {
    PointerVector vector(2);
    vector.PushBack(Item(0));
    vector.PushBack(Item(1));

    EXPECT_TRUE(vector.Erase(0));
    ASSERT_EQ(vector.Size(), 1);
    EXPECT_EQ(vector[0], Item(1));
    // Index 1 is now past Size, so it reads as null, and the next push lands there.
    EXPECT_EQ(vector[1], nullptr);

    EXPECT_TRUE(vector.PushBack(Item(2)));
    EXPECT_EQ(vector[1], Item(2));
}

TEST_F(PointerVectorTest, EraseKeepsTheOrderOfTheRest) {
    struct EraseCase {
        int index;
        int expected[3];
    };
    // Each case erases one of four items and lists the survivors in order; erasing index 1 leaves
    // items 0, 2 and 3.
    const EraseCase cases[] = {{0, {1, 2, 3}}, {1, {0, 2, 3}}, {2, {0, 1, 3}}, {3, {0, 1, 2}}};
    for (const EraseCase& testCase : cases) {
        PointerVector vector(5);
        for (int i = 0; i < 4; ++i) {
            vector.PushBack(Item(i));
        }
        EXPECT_TRUE(vector.Erase(testCase.index));
        ASSERT_EQ(vector.Size(), 3) << testCase.index;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(vector[i], Item(testCase.expected[i])) << testCase.index << " at " << i;
        }
    }
}

TEST_F(PointerVectorTest, PopBackRemovesTheLastAndRefusesWhenEmpty) {
    PointerVector vector(3);
    vector.PushBack(Item(0));
    vector.PushBack(Item(1));
    EXPECT_TRUE(vector.PopBack());
    ASSERT_EQ(vector.Size(), 1);
    EXPECT_EQ(vector[0], Item(0));
    EXPECT_TRUE(vector.PopBack());
    EXPECT_EQ(vector.Size(), 0);

    // Popping an empty vector fails the index >= 0 check, the same condition a negative Erase
    // reports.
    EXPECT_FALSE(vector.PopBack());
    EXPECT_EQ(vector.Size(), 0);
    EXPECT_NE(ReadLog().find("index >= 0"), std::string::npos);
}

TEST_F(PointerVectorTest, NullPointerIsRefusedWithALogLine) {
    PointerVector vector(2);
    vector.PushBack(Item(0));
    EXPECT_FALSE(vector.PushBack(nullptr));
    EXPECT_EQ(vector.Size(), 1);
    EXPECT_NE(ReadLog().find("Adding NULL pointer to PointerVector"), std::string::npos);
}

TEST_F(PointerVectorTest, PushIntoFullVectorIsRefusedAndLogged) {
    PointerVector vector(1);
    vector.PushBack(Item(0));
    EXPECT_FALSE(vector.PushBack(Item(1)));
    ASSERT_EQ(vector.Size(), 1);
    EXPECT_EQ(vector[0], Item(0));

    const std::string log = ReadLog();
    // The log line names the source file and the failed condition.
    EXPECT_NE(log.find("File: framework/src/PointerVector"), std::string::npos);
    EXPECT_NE(log.find("_size < _capacity"), std::string::npos);
}

TEST_F(PointerVectorTest, EraseOutsideTheUsedSlotsIsRefusedAndLogged) {
    PointerVector vector(4);
    vector.PushBack(Item(0));
    vector.PushBack(Item(1));
    EXPECT_FALSE(vector.Erase(2));
    EXPECT_FALSE(vector.Erase(-1));
    ASSERT_EQ(vector.Size(), 2);
    EXPECT_EQ(vector[0], Item(0));
    EXPECT_EQ(vector[1], Item(1));

    const std::string log = ReadLog();
    EXPECT_NE(log.find("index < _size"), std::string::npos);
    EXPECT_NE(log.find("index >= 0"), std::string::npos);
}

TEST_F(PointerVectorTest, IndexOutsideTheUsedSlotsGivesNull) {
    PointerVector vector(4);
    vector.PushBack(Item(0));
    EXPECT_EQ(vector[1], nullptr);
    // Indexes below 0 or far past the end give null.
    EXPECT_EQ(vector[-1], nullptr);
    EXPECT_EQ(vector[100], nullptr);
}

TEST_F(PointerVectorTest, EraseAllEmptiesAndTheVectorFillsAgain) {
    PointerVector vector(3);
    for (int i = 0; i < 3; ++i) {
        vector.PushBack(Item(i));
    }
    // After EraseAll, pushes start again at slot 0, so the three new items reach slot 2.
    vector.EraseAll();
    EXPECT_EQ(vector.Size(), 0);
    EXPECT_EQ(vector[0], nullptr);
    for (int i = 3; i < 6; ++i) {
        EXPECT_TRUE(vector.PushBack(Item(i)));
    }
    EXPECT_EQ(vector[2], Item(5));
}

TEST_F(PointerVectorTest, AllocateReplacesTheSlots) {
    // A vector made without a capacity has 50 slots.
    PointerVector vector;
    EXPECT_EQ(vector.Capacity(), 50);
    vector.PushBack(Item(0));

    // Allocate drops the item already pushed: size goes to 0 and capacity to the new count.
    vector.Allocate(3);
    EXPECT_EQ(vector.Capacity(), 3);
    EXPECT_EQ(vector.Size(), 0);
    EXPECT_EQ(vector[0], nullptr);
}

TEST_F(PointerVectorTest, NegativeCapacityGivesAnEmptyVector) {
    // A negative capacity is logged and becomes 0, so every push is refused.
    PointerVector vector(-5);
    EXPECT_EQ(vector.Capacity(), 0);
    EXPECT_FALSE(vector.PushBack(Item(0)));
    EXPECT_EQ(vector.Size(), 0);
    EXPECT_NE(ReadLog().find("capacity >= 0"), std::string::npos);
}

}  // namespace
