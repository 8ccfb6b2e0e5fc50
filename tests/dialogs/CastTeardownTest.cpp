#include <gtest/gtest.h>

#include <map>

#include "DialogFixture.h"

namespace {

std::map<int, int> destructions;

// A sprite with a number that counts how often it is destroyed.
class Counted : public CastMember {
public:
    Counted(Cast* cast, int number, int priority) : CastMember(cast, 0, 0, priority) {
        SetNumber(number);
        SetDimensions(10, 10);
    }
    ~Counted() override { ++destructions[GetNumber()]; }
};

// A dialog that owns a helper sprite in the same cast and deletes it through the cast, as a
// dialog with sprites of its own does.
class OwningDialog : public CastMemberDialog {
public:
    OwningDialog(Cast* cast, int priority) : CastMemberDialog(cast, 1, nullptr, nullptr) {
        SetCast(cast);
        SetPriority(priority);
        _helper = new Counted(cast, 2, 3);
    }
    ~OwningDialog() override {
        ++destructions[1];
        GetCast()->SafeDelete(_helper);
    }

private:
    Counted* _helper;
};

// The dialog is destroyed before its helper when it is in front (smaller priority number),
// after it when it is behind: members go from the last to the first.
TEST_F(DialogTest, DeletingACastDeletesEachMemberOnceWhateverTheirDestructorsDelete) {
    for (int dialogPriority : {1, 5}) {
        SCOPED_TRACE(dialogPriority);
        destructions.clear();
        {
            Cast cast(_manager.get(), _manager->GetFadeCanvas());
            new OwningDialog(&cast, dialogPriority);
            new Counted(&cast, 3, 2);
            ASSERT_EQ(cast.Size(), 3);
        }
        EXPECT_EQ(destructions[1], 1);
        EXPECT_EQ(destructions[2], 1);
        EXPECT_EQ(destructions[3], 1);
    }
}

TEST_F(DialogTest, DestroyCastMembersLeavesTheCastUsable) {
    destructions.clear();
    Cast cast(_manager.get(), _manager->GetFadeCanvas());
    new OwningDialog(&cast, 5);
    cast.DestroyCastMembers();
    EXPECT_EQ(cast.Size(), 0);
    EXPECT_EQ(destructions[2], 1);
    // A member deleted through the cast afterwards is deleted at once, as before.
    auto* later = new Counted(nullptr, 4, 1);
    cast.SafeDelete(later);
    EXPECT_EQ(destructions[4], 1);
}

}  // namespace
