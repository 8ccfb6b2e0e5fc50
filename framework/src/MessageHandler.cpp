#include "MessageHandler.h"

// Fixed at compile time so they are 0 and 1 whatever order the library's objects are
// initialised in; the counter continues after them.
const int MessageHandler::MSGID_AddChild = 0;
const int MessageHandler::MSGID_RemoveChild = 1;
int MessageHandler::_nextMSGID = 2;

MessageHandler::MessageHandler(MessageHandler* parent) {
    SetParent(parent);
}

MessageHandler::~MessageHandler() {
    SetParent(nullptr);
}

void MessageHandler::SetParent(MessageHandler* parent) {
    if (WouldMakeCycle(parent)) {
        DebugSet("framework/src/MessageHandler", __LINE__);
        DebugVar(-1, "SetParent refused: the new parent is this object or one of its children");
        return;
    }
    if (_parent) {
        SendMessage(MSGID_RemoveChild, _parent, this, nullptr, nullptr);
    }
    _parent = parent;
    if (_parent) {
        SendMessage(MSGID_AddChild, _parent, this, nullptr, nullptr);
    }
}

MessageHandler* MessageHandler::GetParent() {
    return _parent;
}

bool MessageHandler::HasParent() {
    return _parent != nullptr;
}

int MessageHandler::SendMessage(unsigned id, void* a, void* b, void* c, void* d) {
    if (OnMessage(id, a, b, c, d)) {
        return 1;
    }
    return _parent ? _parent->SendMessage(id, a, b, c, d) : 0;
}

bool MessageHandler::OnMessage(unsigned id, void* a, void* b, void* /*c*/, void* /*d*/) {
    if (a != this) {
        return false;
    }
    MessageHandler* child = static_cast<MessageHandler*>(b);
    if (id == static_cast<unsigned>(MSGID_AddChild)) {
        OnAddChild(child);
        return true;
    }
    if (id == static_cast<unsigned>(MSGID_RemoveChild)) {
        OnRemoveChild(child);
        return true;
    }
    return false;
}

void MessageHandler::OnAddChild(MessageHandler* /*child*/) {}

void MessageHandler::OnRemoveChild(MessageHandler* /*child*/) {}

int MessageHandler::GetNextMSGID() {
    return _nextMSGID++;
}

// A chain that loops back on itself would pass an unaccepted message round for ever.
bool MessageHandler::WouldMakeCycle(MessageHandler* parent) {
    for (MessageHandler* ancestor = parent; ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor == this) {
            return true;
        }
    }
    return false;
}
