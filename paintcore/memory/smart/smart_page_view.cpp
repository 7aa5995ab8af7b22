/*
 * Shows one page as an il image, chosen by the state open() finds after realizing it: page memory
 * is wrapped directly, and a solid page becomes a constant image or a filled private buffer. The
 * image pointer is borrowed from the view and lasts until the next open() or close().
 */
#include "paintcore/memory/smart/smart_page_view.h"

#include "paintcore/memory/image/il_const_img.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/smart/page_words.h"
#include "paintcore/memory/smart/smart_fault.h"

#include <cstdlib>
#include <cstring>

SmartPageView::~SmartPageView() { close(); }

ilImage* SmartPageView::wrap(void* memory, int bytesPerPixel)
{
    if (!wrapper || wrapperChannels != bytesPerPixel) {
        wrapper =
            new ilMBMemoryImg(memory, ilSize(kSmartPageSide, kSmartPageSide, 1, bytesPerPixel), ilUInt8, ilInterleaved);
        wrapperChannels = bytesPerPixel;
    } else {
        // With the same pixel size, the existing wrapper only needs pointing at the next page's
        // memory.
        static_cast<ilMBMemoryImg*>(wrapper.get())->setBuffer(memory);
    }
    return wrapper.get();
}

bool SmartPageView::open(SmartPageRef& ref, int mode, bool callerLayout)
{
    if (!ref.realize(mode))
        return false;
    SmartPage* p = ref.page;
    if (p->state == PageInMemory) {
        image = wrap(p->pixels, p->bytesPerPixel);
        writable = true;
        return true;
    }
    if (p->state != PageSolid) {
        sidCheck(false);
        return false;
    }
    if (callerLayout) {
        // Sized for the larger kind of page, so one allocation serves later solid pages until
        // close().
        if (!privateBuffer)
            privateBuffer = std::malloc(kBigPageBytes);
        if (!privateBuffer)
            return false;
        if (p->isBig())
            paintcore::PageFill32(static_cast<uint32_t*>(privateBuffer), p->solidValue);
        else
            std::memset(privateBuffer, int(p->solidValue & 0xff), kSmallPageBytes);
        image = wrap(privateBuffer, p->bytesPerPixel);
        writable = true;
        return true;
    }
    const uint32_t value = p->solidValue;
    constant = new ilConstImg(ilPixel(ilUInt8, p->bytesPerPixel, &value));
    image = constant.get();
    writable = false;
    return true;
}

void SmartPageView::close()
{
    image = nullptr;
    // The wrapper may point into privateBuffer, so it is let go before that is freed.
    wrapper = nullptr;
    wrapperChannels = 0;
    constant = nullptr;
    std::free(privateBuffer);
    privateBuffer = nullptr;
}
