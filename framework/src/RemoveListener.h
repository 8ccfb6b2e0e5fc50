#pragma once

class CastMember;

// Told when a cast member has been removed from its cast at the end of a frame.
class RemoveListener {
public:
    virtual ~RemoveListener() = default;
    virtual void Remove(CastMember* /*member*/, bool /*deleting*/) {}
};
