#pragma once

class CastMember;

// A drop target for drag-and-drop: says which points it covers and which members it accepts.
class Receiver {
public:
    virtual ~Receiver() = default;
    virtual bool ReceiverContains(int /*x*/, int /*y*/) { return false; }
    virtual bool ReceiverAccepts(CastMember* /*member*/, bool /*dragging*/) { return false; }
    virtual void ReceiverMoveEnded(CastMember* /*member*/) {}
};
