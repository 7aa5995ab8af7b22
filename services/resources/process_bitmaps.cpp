#include "services/resources/process_bitmaps.h"

#include "platform/w32/gdi/painting.h"
#include "services/resources/resource_manager.h"

kyProcessBitmaps::kyProcessBitmaps(kyWinResourceManager& resources, std::initializer_list<const char16_t*> names)
{
    for (const char16_t* name : names)
        m_bitmaps.push_back(resources.loadBitmap(name));
}

kyProcessBitmaps::~kyProcessBitmaps()
{
    // A bitmap still selected into a context is not deleted; nothing else
    // can be done with it while the process ends.
    for (w32::HBITMAP bitmap : m_bitmaps)
        if (bitmap)
            w32::DeleteObject(bitmap);
}
