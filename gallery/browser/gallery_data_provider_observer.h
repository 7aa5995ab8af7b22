#pragma once
// How a gallery data provider reports its items. Kinds: 0 added, 1 thumbnail
// and numbers loaded or changed, 2 removed; other kinds come from the drive
// unchanged. Providers call it on their own threads, never under their lock.
#include "foundation/strings/istring.h"

class IGalleryDataProviderObserver {
public:
    virtual void itemChanged(const kyString::IString& name, int kind) = 0;

protected:
    ~IGalleryDataProviderObserver() = default;
};
