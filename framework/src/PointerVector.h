#pragma once

#include <memory>

// A fixed-capacity array of untyped pointers, kept packed: the first Size() slots are in use.
// The pointers are not owned.
class PointerVector {
public:
    PointerVector();
    explicit PointerVector(int capacity);

    // Releases the old slots and allocates capacity empty ones.
    void Allocate(int capacity);
    int Capacity() const { return _capacity; }
    int Size() const { return _size; }

    // Appends the pointer; a null pointer or a full array is refused with a log line.
    bool PushBack(void* pointer);
    // Removes the pointer at index and closes the gap; an index outside the used slots is
    // refused with a log line.
    bool Erase(int index);
    // Closes a gap left by a cleared slot among the used ones.
    void Compact();
    void EraseAll();
    bool PopBack();

    // The pointer at index; null outside the used slots.
    void* operator[](int index) const;

private:
    std::unique_ptr<void*[]> _slots;
    int _capacity = 0;
    int _size = 0;
};
