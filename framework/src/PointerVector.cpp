/*
 * Keeps a fixed-capacity, packed array of pointers it does not own. Each refused call writes a
 * line to the debug log and returns false or null rather than throwing, leaving the array
 * unchanged. Refused calls are a negative capacity, a failed allocation, a null pointer, a full
 * array and a bad index.
 */
#include "PointerVector.h"

#include <new>

#include "Debug.h"

namespace {

// Failures go to the shared log through a short-lived object, so no object of this class
// stays in the live-object table.
void ReportFailedCondition(int line, const char* condition) {
    Debug reporter("PointerVector");
    reporter.DebugSet("framework/src/PointerVector", line);
    reporter.DebugVar(-1, "%s", condition);
}

}  // namespace

PointerVector::PointerVector() {
    // Default capacity of 50 slots.
    Allocate(50);
}

PointerVector::PointerVector(int capacity) {
    Allocate(capacity);
}

void PointerVector::Allocate(int capacity) {
    // Reset first, so a failed Allocate leaves an empty array of zero capacity rather than the old
    // contents.
    _slots.reset();
    _capacity = 0;
    _size = 0;
    if (capacity < 0) {
        ReportFailedCondition(__LINE__, "capacity >= 0");
        return;
    }
    // The nothrow form turns an allocation failure into a null result, handled below; the ()
    // zero-fills every slot.
    _slots.reset(new (std::nothrow) void*[capacity]());
    if (!_slots) {
        ReportFailedCondition(__LINE__, "slots allocated");
        return;
    }
    _capacity = capacity;
}

bool PointerVector::PushBack(void* pointer) {
    if (!pointer) {
        Debug reporter("PointerVector");
        reporter.DebugOut("Adding NULL pointer to PointerVector");
        return false;
    }
    if (!(_size < _capacity)) {
        ReportFailedCondition(__LINE__, "_size < _capacity");
        return false;
    }
    _slots[_size] = pointer;
    ++_size;
    return true;
}

bool PointerVector::Erase(int index) {
    // Checked against _size first, so Erase on an empty vector fails here even for a negative
    // index.
    if (!(index < _size)) {
        ReportFailedCondition(__LINE__, "index < _size");
        return false;
    }
    if (!(index >= 0)) {
        ReportFailedCondition(__LINE__, "index >= 0");
        return false;
    }
    _slots[index] = nullptr;
    // The size drops before Compact, so Compact's lastToMove is the old last used slot. Capacity 4
    // with [a, b, c] and Erase(1) leaves [a, null, c] and _size 2; Compact shifts c down to give
    // [a, c, null, null].
    --_size;
    Compact();
    return true;
}

void PointerVector::Compact() {
    // Slot _size is the first unused one; a full array has none to move down or clear.
    const int lastToMove = _size < _capacity ? _size : _capacity - 1;
    for (int i = 0; i < _size; ++i) {
        if (!_slots[i]) {
            for (int from = i + 1; from <= lastToMove; ++from) {
                _slots[from - 1] = _slots[from];
            }
        }
    }
    if (_size < _capacity) {
        _slots[_size] = nullptr;
    }
}

void PointerVector::EraseAll() {
    for (int i = 0; i < _capacity; ++i) {
        _slots[i] = nullptr;
    }
    _size = 0;
}

bool PointerVector::PopBack() {
    // On an empty vector this asks for index -1, which Erase refuses with a log line.
    return Erase(_size - 1);
}

void* PointerVector::operator[](int index) const {
    if (index < 0 || index >= _size) {
        ReportFailedCondition(__LINE__, "index >= 0 && index < _size");
        return nullptr;
    }
    return _slots[index];
}
