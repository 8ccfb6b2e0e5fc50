#pragma once

class CastMember;

// A drop target for drag-and-drop: says which points it covers and which members it accepts.
class Receiver {
public:
    virtual ~Receiver() = default;
    // Asked while a member is dragged: does the target cover this point (the member's centre)?
    virtual bool ReceiverContains(int /*x*/, int /*y*/) { return false; }
    // Asked whether the target takes this member, while it is dragged (dragging true) or when it is
    // clicked (false).
    virtual bool ReceiverAccepts(CastMember* /*member*/, bool /*dragging*/) { return false; }
    // Called when a member sent to this target has finished its move there.
    virtual void ReceiverMoveEnded(CastMember* /*member*/) {}
};
