/*
 * Checks MessageHandler's message ids, its parent chain and how messages climb that chain. It uses
 * a handler that logs every message it sees into one list shared by the whole chain, and every
 * child notice into another. A message sent to a handler is seen by that handler and then by each
 * ancestor in turn until one accepts it. SendMessage gives 1 when the message is accepted and 0
 * when the chain ends. Parents hear of a child when it is built with a parent, when SetParent
 * moves it and when it is destroyed, and a parent that would close a loop is refused and logged to
 * debug.txt.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MessageHandler.h"
#include "TestFolders.h"

namespace {

using Calls = std::vector<std::string>;

// What a parent heard about one of its children. The child is kept as a number: it is compared
// after the child has been destroyed.
struct ChildNotice {
    std::string what;
    std::uintptr_t child;
    // The defaulted comparison lets EXPECT_EQ compare whole lists of notices.
    bool operator==(const ChildNotice&) const = default;
};

using Notices = std::vector<ChildNotice>;

std::uintptr_t Address(const MessageHandler* handler) {
    return reinterpret_cast<std::uintptr_t>(handler);
}

// gtest finds this when it prints a failed comparison, so a mismatch shows each notice as its text
// and address.
void PrintTo(const ChildNotice& notice, std::ostream* out) {
    *out << notice.what << " " << notice.child;
}

// A handler that writes the messages reaching it into a list shared by the whole chain, and
// its child notices into another, and accepts one message id of its own.
class RecordingHandler : public MessageHandler {
public:
    RecordingHandler(const std::string& label, Calls& calls, Notices& notices,
                     MessageHandler* parent = nullptr, int acceptedId = -1)
        : MessageHandler(parent),
          _label(label),
          _calls(calls),
          _notices(notices),
          _acceptedId(acceptedId) {}

    // Logs first, so every handler the message reaches appears in order; an id not accepted here
    // goes to the base, which in these tests passes it on to the parent.
    bool OnMessage(unsigned id, void* a, void* b, void* c, void* d) override {
        _calls.push_back(_label + " sees " + std::to_string(id));
        // An acceptedId of -1 means this handler accepts no id of its own.
        if (_acceptedId >= 0 && id == static_cast<unsigned>(_acceptedId)) {
            return true;
        }
        return MessageHandler::OnMessage(id, a, b, c, d);
    }
    void OnAddChild(MessageHandler* child) override {
        _notices.push_back({_label + " adds", Address(child)});
    }
    void OnRemoveChild(MessageHandler* child) override {
        _notices.push_back({_label + " removes", Address(child)});
    }

private:
    std::string _label;
    Calls& _calls;
    Notices& _notices;
    int _acceptedId;
};

TEST(MessageIds, ChildMessagesComeFirstAndNewIdsAreDistinct) {
    // The two child ids are fixed at 0 and 1; GetNextMSGID hands out ids above them, each one
    // larger than the last.
    EXPECT_EQ(0, MessageHandler::MSGID_AddChild);
    EXPECT_EQ(1, MessageHandler::MSGID_RemoveChild);
    const int first = MessageHandler::GetNextMSGID();
    const int second = MessageHandler::GetNextMSGID();
    EXPECT_GT(first, MessageHandler::MSGID_RemoveChild);
    EXPECT_EQ(first + 1, second);
}

TEST(MessageHandlerChain, ParentHearsOfChildrenJoiningMovingAndLeaving) {
    Calls calls;
    Notices notices;
    RecordingHandler first("first", calls, notices);
    RecordingHandler second("second", calls, notices);
    auto child = std::make_unique<RecordingHandler>("child", calls, notices, &first);
    const std::uintptr_t childAddress = Address(child.get());
    EXPECT_EQ(&first, child->GetParent());
    // Moving the child sends a removal to the old parent first and then an addition to the new
    // one.
    child->SetParent(&second);
    EXPECT_EQ(&second, child->GetParent());
    // Destroying the child gives the last notice, which goes to its parent at that time.
    child.reset();
    EXPECT_EQ((Notices{{"first adds", childAddress},
                       {"first removes", childAddress},
                       {"second adds", childAddress},
                       {"second removes", childAddress}}),
              notices);
}

TEST(MessageHandlerChain, MessageRisesUntilAHandlerAcceptsIt) {
    Calls calls;
    Notices notices;
    const int id = MessageHandler::GetNextMSGID();
    RecordingHandler top("top", calls, notices, nullptr, id);
    RecordingHandler middle("middle", calls, notices, &top);
    RecordingHandler bottom("bottom", calls, notices, &middle);
    // Clearing drops whatever was logged while the chain was built, so only the send is compared.
    calls.clear();

    EXPECT_EQ(1, bottom.SendMessage(id, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ((Calls{"bottom sees " + std::to_string(id), "middle sees " + std::to_string(id),
                     "top sees " + std::to_string(id)}),
              calls);

    calls.clear();
    // Sent from the middle, the message is seen only by middle and top, which gives 2 entries.
    EXPECT_EQ(1, middle.SendMessage(id, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(2u, calls.size()) << "a message never travels downwards";

    calls.clear();
    // An id that nobody accepts reaches all three handlers, and the send returns 0.
    EXPECT_EQ(0, bottom.SendMessage(id + 1000, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(3u, calls.size());
}

TEST(MessageHandlerChain, ChildMessageIsAcceptedOnlyByTheHandlerItAddresses) {
    Calls calls;
    Notices notices;
    RecordingHandler top("top", calls, notices);
    RecordingHandler middle("middle", calls, notices, &top);
    RecordingHandler bottom("bottom", calls, notices, &middle);
    calls.clear();
    notices.clear();
    // The arguments are the would-be parent and the child; the message climbs until top, the
    // handler named as parent, accepts it and calls its own OnAddChild with bottom.
    EXPECT_EQ(1,
              bottom.SendMessage(MessageHandler::MSGID_AddChild, &top, &bottom, nullptr, nullptr));
    EXPECT_EQ((Calls{"bottom sees 0", "middle sees 0", "top sees 0"}), calls);
    EXPECT_EQ((Notices{{"top adds", Address(&bottom)}}), notices);

    // stranger is outside the chain, so none of the handlers the message reaches is the one it
    // names: nothing accepts it and no notice is added.
    RecordingHandler stranger("stranger", calls, notices);
    EXPECT_EQ(0, bottom.SendMessage(MessageHandler::MSGID_RemoveChild, &stranger, &bottom, nullptr,
                                    nullptr));
    EXPECT_EQ(1u, notices.size());
}

TEST(MessageHandlerChain, ParentThatWouldCloseALoopIsRefused) {
    Calls calls;
    Notices notices;
    RecordingHandler top("top", calls, notices);
    RecordingHandler bottom("bottom", calls, notices, &top);
    calls.clear();
    notices.clear();

    // Both calls are refused, because bottom already has top as its parent and a handler cannot be
    // its own parent; neither call sends a message or a notice.
    top.SetParent(&bottom);
    top.SetParent(&top);
    EXPECT_EQ(nullptr, top.GetParent());
    EXPECT_FALSE(top.HasParent());
    EXPECT_EQ(&top, bottom.GetParent());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(notices.empty());
    // Each refusal writes a line naming the source file to debug.txt in the support folder.
    const std::string log = TestFolders::ReadFile(TestFolders::Support() + "debug.txt");
    EXPECT_NE(std::string::npos, log.find("File: framework/src/MessageHandler"));
    EXPECT_NE(std::string::npos, log.find("SetParent refused"));
    // The chain still ends, so an unaccepted message comes back.
    EXPECT_EQ(0, bottom.SendMessage(999, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
