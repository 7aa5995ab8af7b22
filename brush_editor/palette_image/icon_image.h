#pragma once
// ZnIconImage: an image made of state icons, told when one of them must be
// redrawn. The tablets, the palette images and other icon pictures of the
// program derive from it.
#include "brushes/images/state_icon.h"

class ZnIconImage : public ZnStateIconListener {
public:
    ~ZnIconImage() override = default;
    virtual void iconChanged() = 0;
    void stateIconChanged(ZnStateIcon&) override { iconChanged(); }
};
