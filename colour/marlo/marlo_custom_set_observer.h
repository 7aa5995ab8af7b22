#pragma once
// Told after every edit of the Marlo library's "Custom" set (add, insert,
// remove, swap, clear), so that the presets file follows each edit. The
// program installs the presets file here; the library does not own it.
class ZnMarloCustomSetObserver {
public:
    virtual ~ZnMarloCustomSetObserver() = default;
    virtual void customSetChanged() = 0;
};
