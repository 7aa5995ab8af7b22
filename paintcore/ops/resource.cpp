#include "paintcore/ops/resource.h"

namespace paintcore {

namespace {
int lastResourceId = 0;
}

Resource::Resource() : id(++lastResourceId) {}

Resource::~Resource() = default;

void Resource::Ref() { ++refCount; }

void Resource::Unref()
{
    if (refCount > 0)
        --refCount;
    if (refCount == 0) {
        OnFinalUnref();
        delete this;
    }
}

int Resource::GetRefCount() const { return refCount; }

void Resource::UnrefDeferred() { Unref(); }

void Resource::OnFinalUnref() {}

void Resource::Acquire() { Ref(); }

void Resource::Release() { Unref(); }

int Resource::GetId() const { return id; }

void RefResource(Resource* resource)
{
    if (resource)
        resource->Ref();
}

void UnrefResource(Resource* resource)
{
    if (resource)
        resource->Unref();
}

}  // namespace paintcore
