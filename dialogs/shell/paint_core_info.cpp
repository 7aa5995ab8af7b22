/*
 * Copies the paint core's cache figures into a snapshot and writes that snapshot into the text
 * items of a modeless dialog. One heap-allocated controller, kept in s_info, owns the dialog; it
 * is made by the first showPaintCoreInfo, and later calls show and refresh the same one. The
 * dialog's button finds its way back to the controller through s_info. Closing the window from its
 * title bar hides it, while closePaintCoreInfo destroys the window and then the controller.
 */
#include "dialogs/shell/paint_core_info.h"

#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "platform/w32/w32.h"

#include <cstdio>

namespace {

const int kTemplate = 2001;
const int kForceUpdate = 1175;

// Null until the first show and again after closePaintCoreInfo, so the functions below test it
// before use.
ZnPaintCoreInfoController* s_info = nullptr;

}  // namespace

ZnPaintCoreStatistics ZnPaintCoreStatistics::current()
{
    ZnPaintCoreStatistics statistics;
    SmartImageCache* cache = SmartImageCache::Existing();
    // Without a cache the default snapshot goes back with hasCache false, which tells refresh to
    // leave the figures on screen alone.
    if (!cache)
        return statistics;
    statistics.hasCache = true;
    statistics.hits = static_cast<std::uint64_t>(cache->hitCount());
    statistics.misses = static_cast<std::uint64_t>(cache->missCount());
    statistics.usedBytes = PCoreMemUsedBytes();
    statistics.limitBytes = cache->maxCacheBytes();
    statistics.smartImages = static_cast<unsigned>(cache->liveImageCount());
    return statistics;
}

// The value is a double for all callers, so whole kilobyte counts are converted on the way in and
// need "%.0f", not an integer format: 5 becomes "5K".
void ZnWin32PaintCoreInfoDialog::setFormatted(int id, const char16_t* format, double value)
{
    kyString::IString text;
    text.format(format, value);
    setItemText(id, text.c_str());
}

void ZnWin32PaintCoreInfoDialog::setCacheHitRatio(float percent) { setFormatted(1180, u"%.1f%%", percent); }
void ZnWin32PaintCoreInfoDialog::setCacheHits(unsigned count) { setItemUInt(1179, count); }
void ZnWin32PaintCoreInfoDialog::setCacheMisses(unsigned count) { setItemUInt(1178, count); }
void ZnWin32PaintCoreInfoDialog::setImageCacheSize(unsigned kilobytes) { setFormatted(1181, u"%.0fK", kilobytes); }
void ZnWin32PaintCoreInfoDialog::setMaxImageCacheSize(unsigned kilobytes) { setFormatted(1185, u"%.0fK", kilobytes); }
void ZnWin32PaintCoreInfoDialog::setMemoryImageCount(unsigned count) { setItemUInt(1184, count); }
void ZnWin32PaintCoreInfoDialog::setPagedOutBytes(unsigned kilobytes) { setFormatted(1177, u"%.0fK", kilobytes); }
void ZnWin32PaintCoreInfoDialog::setSmartImageCount(unsigned count) { setItemUInt(1173, count); }
void ZnWin32PaintCoreInfoDialog::setUpdatesPerformed(unsigned count) { setItemUInt(1187, count); }

int ZnWin32PaintCoreInfoDialog::onCommand(int, int controlId)
{
    // The dialog has no pointer to its controller, so the button goes through s_info and does
    // nothing while that is null.
    if (controlId == kForceUpdate && s_info)
        s_info->refresh(ZnPaintCoreStatistics::current());
    return 0;
}

int ZnWin32PaintCoreInfoDialog::onClose()
{
    // Hiding keeps the window and the update count, so the next show carries on from them.
    w32::ShowWindow(m_hwnd, w32::SW_HIDE);
    return 1;
}

bool ZnPaintCoreInfoController::open(w32::HWND parent)
{
    return m_dialog.createModeless(w32::MAKEINTRESOURCEW(kTemplate), parent);
}

void ZnPaintCoreInfoController::show() { w32::ShowWindow(m_dialog.hwnd(), w32::SW_SHOW); }

void ZnPaintCoreInfoController::hide() { w32::ShowWindow(m_dialog.hwnd(), w32::SW_HIDE); }

void ZnPaintCoreInfoController::destroyWindow()
{
    // The handle is null when open was never called or made no window.
    if (m_dialog.hwnd())
        w32::DestroyWindow(m_dialog.hwnd());
}

void ZnPaintCoreInfoController::refresh(const ZnPaintCoreStatistics& statistics)
{
    // Counted before the cache test, so a refresh without a cache still raises the number of
    // updates.
    m_dialog.setUpdatesPerformed(static_cast<unsigned>(++m_updates));
    if (!statistics.hasCache)
        return;
    // No misses counts as a full ratio, which also keeps 0 hits and 0 misses from dividing by
    // zero. With 3 hits and 1 miss the ratio is 0.75, shown as "75.0%".
    const float ratio =
        statistics.misses == 0 ? 1.0f : float(statistics.hits) / float(statistics.hits + statistics.misses);
    m_dialog.setCacheHitRatio(ratio * 100.0f);
    m_dialog.setCacheHits(static_cast<unsigned>(statistics.hits));
    m_dialog.setCacheMisses(static_cast<unsigned>(statistics.misses));
    // Bytes are cut to whole kilobytes before the narrowing to unsigned, rounding down: 6120 bytes
    // show as "5K".
    m_dialog.setImageCacheSize(static_cast<unsigned>(statistics.usedBytes >> 10));
    m_dialog.setMaxImageCacheSize(static_cast<unsigned>(statistics.limitBytes / 1024));
    m_dialog.setSmartImageCount(statistics.smartImages);
}

ZnPaintCoreInfoController* paintCoreInfo() { return s_info; }

void showPaintCoreInfo(w32::HWND parent)
{
    // The parent matters only to the call that creates the window; later calls ignore it.
    if (!s_info) {
        s_info = new ZnPaintCoreInfoController;
        s_info->open(parent);
    }
    s_info->show();
    s_info->refresh(ZnPaintCoreStatistics::current());
}

void hidePaintCoreInfo()
{
    if (s_info)
        s_info->hide();
}

void closePaintCoreInfo()
{
    if (!s_info)
        return;
    // The window goes first, while the dialog object inside the controller still exists to receive
    // the messages that destruction sends.
    s_info->destroyWindow();
    delete s_info;
    s_info = nullptr;
}
