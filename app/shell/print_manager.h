#pragma once
// ZnPrintManager: the page set-up dialog and the printing of the canvas
// image, fitted into the printable part of the page inside the margins and
// centred along the other axis. The printer choice and the margins last for
// the run.
#include "paintcore/memory/image/il_image.h"
#include "platform/w32/gdi/gdi_types.h"

// Thousandths of an inch; 0 or below means not set.
struct ZnPageMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The printer and its settings as the dialogs hand them back.
struct ZnPrinterSelection {
    w32::HGLOBAL devMode = nullptr;
    w32::HGLOBAL devNames = nullptr;
};

// The common page set-up and print dialogs.
class ZnPrintDialogs {
public:
    virtual ~ZnPrintDialogs() = default;
    // True on OK, with the chosen printer (null handles: unchanged) and the
    // margins.
    virtual bool pageSetup(w32::HWND owner, ZnPrinterSelection& printer, ZnPageMargins& margins) = 0;
    // The chosen printer's context (the caller deletes it), or null when
    // cancelled.
    virtual w32::HDC choosePrinter(w32::HWND owner, ZnPrinterSelection& printer) = 0;
};

class ZnPrintManager {
public:
    virtual ~ZnPrintManager() = default;
    virtual void print(ilImage* image) = 0;
    virtual void pageSetup() = 0;
};

class ZnWinPrintManager : public ZnPrintManager {
public:
    static ZnWinPrintManager& instance();

    void print(ilImage* image) override;
    void pageSetup() override;

    // False when printing failed after the dialog; a cancelled dialog is
    // not a failure.
    bool printDib(w32::HWND owner, const w32::BITMAPINFO* info, const void* bits);
    const ZnPageMargins& margins() const { return m_margins; }

private:
    ZnPrintDialogs& dialogs();
    void keepPrinter(const ZnPrinterSelection& chosen);

    bool m_fitToPage = true;
    bool m_unusedFlag = true;
    float m_unusedWidth = 8.0f;
    float m_unusedHeight = 8.0f;
    ZnPageMargins m_margins;
    ZnPrinterSelection m_printer;
    w32::HWND m_owner = nullptr;
};

// The image (width w, height h at resolutions x, y) fitted into a printable
// area of a x b device pixels: the full width and centred vertically, or the
// full height and centred horizontally when it would be too tall. An empty
// rectangle for an empty image.
w32::RECT fitRect(int w, int h, int a, int b, int x, int y);
// Draws the part of the placed image that falls into one band. False when
// the image is empty or the drawing fails.
bool drawBand(w32::HDC dc, const w32::RECT& placed, const w32::RECT& band, const w32::BITMAPINFO* info,
              const void* bits);
