#pragma once
// The paint-core information dialog: a modeless window with the paint
// core's image-cache statistics, refreshed when it is shown and by its
// "Force Update" button.
#include "windows/dialog/win32_dialog.h"

#include <cstdint>

// The figures a refresh shows; no cache means none are known. The paint
// core keeps no count of its memory images, so that line keeps "###".
struct ZnPaintCoreStatistics {
    bool hasCache = false;
    std::uint64_t hits = 0, misses = 0;
    std::uint64_t usedBytes = 0, limitBytes = 0;
    unsigned smartImages = 0;

    // The paint core's figures now.
    static ZnPaintCoreStatistics current();
};

class ZnWin32PaintCoreInfoDialog : public ZnWin32Dialog {
public:
    int onCommand(int notification, int controlId) override;
    int onClose() override;

    void setCacheHitRatio(float percent);
    void setCacheHits(unsigned count);
    void setCacheMisses(unsigned count);
    void setImageCacheSize(unsigned kilobytes);
    void setMaxImageCacheSize(unsigned kilobytes);
    void setMemoryImageCount(unsigned count);
    void setPagedOutBytes(unsigned kilobytes);
    void setSmartImageCount(unsigned count);
    void setUpdatesPerformed(unsigned count);

private:
    void setFormatted(int id, const char16_t* format, double value);
};

class ZnPaintCoreInfoController {
public:
    bool open(w32::HWND parent);
    void show();
    void hide();
    void destroyWindow();
    void refresh(const ZnPaintCoreStatistics& statistics);

    ZnWin32PaintCoreInfoDialog& dialog() { return m_dialog; }
    int updatesPerformed() const { return m_updates; }

private:
    ZnWin32PaintCoreInfoDialog m_dialog;
    int m_updates = 0;
};

// The one information window of the process.
void showPaintCoreInfo(w32::HWND parent);
void hidePaintCoreInfo();
void closePaintCoreInfo();
ZnPaintCoreInfoController* paintCoreInfo();
