#pragma once

// The reference-counted base of the paint core's long-lived objects: a plain
// count that starts at 0 and a process-unique id (the first object gets 1).
// The last Unref (or an Unref at 0) deletes the object.

namespace paintcore {

class Resource {
public:
    Resource();
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    virtual ~Resource();

    virtual void Ref();
    virtual void Unref();
    virtual int GetRefCount() const;
    // Deferred deletion is the paint-core facade's business; at this level a
    // deferred release deletes at once.
    virtual void UnrefDeferred();
    virtual void OnFinalUnref();
    virtual void Acquire();
    virtual void Release();
    virtual int GetId() const;

private:
    int refCount = 0;
    int id = 0;
};

// Null-safe forms.
void RefResource(Resource* resource);
void UnrefResource(Resource* resource);

}  // namespace paintcore
