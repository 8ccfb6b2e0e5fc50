#pragma once

// A reference-counted loaded object held by an AssetManager: the data, how many users hold it
// and whether a purge may free it.
class Asset {
public:
    // Takes ownership of data; subclasses release it in Delete.
    explicit Asset(void* data = nullptr);
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    // Does not release the data: a subclass destructor calls its own Delete.
    virtual ~Asset();
    // Releases the data. Subclasses know its type; the base only reports that it was reached
    // and frees the memory without running a destructor.
    virtual void Delete();

    void Increment();
    // A count below zero is reported and held at zero, so a stray unlock can never let a
    // purge free an asset that is still locked.
    void Decrement();
    bool IsUsed() const { return _referenceCount > 0; }
    int ReferenceCount() const { return _referenceCount; }
    bool IsPurgable() const { return _purgable; }
    void SetPurgable(bool purgable) { _purgable = purgable; }
    void* GetData() const { return _data; }

protected:
    void* _data = nullptr;
    int _referenceCount = 0;
    bool _purgable = true;
};
