#pragma once

#include "Debug.h"

// A link in a parent chain along which numbered messages travel upwards until one is accepted.
class MessageHandler : public Debug {
public:
    // The two child messages are the first ids handed out; further ids come from GetNextMSGID.
    static const int MSGID_AddChild;
    static const int MSGID_RemoveChild;

    explicit MessageHandler(MessageHandler* parent = nullptr);
    ~MessageHandler() override;
    // Objects in a chain have identity: a copy would not be known to the parent.
    MessageHandler(const MessageHandler&) = delete;
    MessageHandler& operator=(const MessageHandler&) = delete;

    virtual void SetParent(MessageHandler* parent);
    virtual MessageHandler* GetParent();
    virtual bool HasParent();
    // 1 when this object or one of its ancestors accepted the message, else 0.
    virtual int SendMessage(unsigned id, void* a, void* b, void* c, void* d);
    virtual bool OnMessage(unsigned id, void* a, void* b, void* c, void* d);
    virtual void OnAddChild(MessageHandler* child);
    virtual void OnRemoveChild(MessageHandler* child);

    static int GetNextMSGID();

private:
    bool WouldMakeCycle(MessageHandler* parent);

    MessageHandler* _parent = nullptr;
    static int _nextMSGID;
};
