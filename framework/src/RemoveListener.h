#pragma once

class CastMember;

// Told when a cast member has been removed from its cast at the end of a frame.
class RemoveListener {
public:
    virtual ~RemoveListener() = default;
    // Called at the end of the frame in which the member left its cast; deleting tells whether the
    // cast deletes it right after.
    virtual void Remove(CastMember* /*member*/, bool /*deleting*/) {}
};
