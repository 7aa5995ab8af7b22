#pragma once

// One page of a smart image seen as an ordinary il image: the page memory
// wrapped in an in-memory image, or a constant image for a solid page. One
// view is reused for every page of a walk.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/smart/smart_page_ref.h"

class SmartPageView {
public:
    SmartPageView() = default;
    ~SmartPageView();
    SmartPageView(const SmartPageView&) = delete;
    SmartPageView& operator=(const SmartPageView&) = delete;

    // Realizes the page for the mode and builds the view; false when the
    // page cannot be had. With callerLayout a solid page is shown through a
    // private buffer of its value (writes to it do not reach the page).
    bool open(SmartPageRef& ref, int mode, bool callerLayout = false);
    void close();

    ilImage* image = nullptr;
    bool writable = false;

private:
    ilImage* wrap(void* memory, int bytesPerPixel);

    ilImageRef wrapper;
    int wrapperChannels = 0;
    ilImageRef constant;
    void* privateBuffer = nullptr;
};
