/*
 * Reports misuse of the reference-counted asset base through the debug log: reaching the base
 * Delete, or unlocking an asset that holds no lock.
 */
#include "Asset.h"

#include <new>

#include "Debug.h"

namespace {

const char* const kSource = "framework/src/Asset";

// Each report gets its own Debug object, flushed at once, naming this source and the caller's
// line.
void ReportError(int line, const char* text) {
    Debug reporter("Asset");
    reporter.DebugSet(kSource, line);
    reporter.DebugVar(-1, "%s", text);
    reporter.DebugFlush();
}

}  // namespace

Asset::Asset(void* data) : _data(data) {}

Asset::~Asset() = default;

void Asset::Delete() {
    ReportError(__LINE__, "Asset::Delete() virtual function call");
    ::operator delete(_data);
    _data = nullptr;
}

void Asset::Increment() {
    ++_referenceCount;
}

void Asset::Decrement() {
    if (_referenceCount <= 0) {
        ReportError(__LINE__, "Assertion failed: _referenceCount >= 0");
        _referenceCount = 0;
        return;
    }
    --_referenceCount;
}
