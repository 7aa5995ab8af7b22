/*
 * Prints an image on one page through a printer the user picks, and keeps the chosen printer and
 * margins between calls. print turns the image into a DIB, printDib opens the job and measures the
 * page in device pixels, fitRect places the picture, and either one StretchDIBits call or a series
 * of drawBand calls paints it. Dialogs installed in the shell host take the place of the common
 * ones defined here. Margins are stored in thousandths of an inch and converted for the chosen
 * device at print time.
 */
#include "app/shell/print_manager.h"

#include "app/shell/shell_host.h"
#include "app/shell/shell_text.h"
#include "fileformats/clipboard/clipboard_image_blocks.h"
#include "platform/w32/core/process.h"
#include "platform/w32/dialogs/print_dialogs.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/dib_section.h"
#include "platform/w32/gdi/printer.h"
#include "services/shell/message_box.h"
#include "services/shell/wait_cursor.h"
#include "windows/dialog/win32_dialog.h"

#include <algorithm>
#include <cstdint>

namespace {

// Half an inch, in thousandths.
const int kDefaultMargin = 500;
// The pixels follow the header directly, as a plain 32-bit DIB has no colour table.
const int kInfoHeaderSize = 40;

// The common page set-up and print dialogs, in thousandths of an inch.
class CommonPrintDialogs : public ZnPrintDialogs {
public:
    bool pageSetup(w32::HWND owner, ZnPrinterSelection& printer, ZnPageMargins& margins) override
    {
        w32::PAGESETUPDLGW setup{};
        setup.lStructSize = sizeof setup;
        setup.hwndOwner = owner;
        setup.hDevMode = printer.devMode;
        setup.hDevNames = printer.devNames;
        // PSD_MARGINS makes the dialog start from rtMargin and not from its own default; the other
        // flag fixes the unit in which margins go in and come out.
        setup.Flags = w32::PSD_MARGINS | w32::PSD_INTHOUSANDTHSOFINCHES;
        setup.rtMargin = w32::RECT{margins.left, margins.top, margins.right, margins.bottom};
        if (!w32::PageSetupDlgW(&setup))
            return false;
        printer = ZnPrinterSelection{setup.hDevMode, setup.hDevNames};
        margins = ZnPageMargins{setup.rtMargin.left, setup.rtMargin.top, setup.rtMargin.right, setup.rtMargin.bottom};
        return true;
    }
    w32::HDC choosePrinter(w32::HWND owner, ZnPrinterSelection& printer) override
    {
        w32::PRINTDLGW print{};
        print.lStructSize = sizeof print;
        print.hwndOwner = owner;
        print.hDevMode = printer.devMode;
        print.hDevNames = printer.devNames;
        // PD_RETURNDC asks for a device context on the chosen printer, which the caller must
        // delete.
        print.Flags =
            w32::PD_RETURNDC | w32::PD_NOSELECTION | w32::PD_NOPAGENUMS | w32::PD_COLLATE | w32::PD_HIDEPRINTTOFILE;
        print.nCopies = 1;
        if (!w32::PrintDlgW(&print))
            return nullptr;
        printer = ZnPrinterSelection{print.hDevMode, print.hDevNames};
        return print.hDC;
    }
};

// Device pixels between the printable corner and a margin; never negative.
int marginInDevice(int dotsPerInch, int thousandths, int physicalOffset)
{
    // Margins count from the paper's edge but drawing starts at the printable corner, so the
    // unprintable strip is taken off. At 600 dots per inch a margin of 500 is 300 pixels; an
    // offset of 100 leaves 200, and an offset of 350 gives 0.
    return std::max(0, dotsPerInch * thousandths / 1000 - physicalOffset);
}

int roundHalfUp(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

ZnWinPrintManager& ZnWinPrintManager::instance()
{
    static ZnWinPrintManager manager;
    return manager;
}

ZnPrintDialogs& ZnWinPrintManager::dialogs()
{
    static CommonPrintDialogs common;
    ZnPrintDialogs* installed = ZnShellHost::installed().printDialogs;
    return installed ? *installed : common;
}

void ZnWinPrintManager::keepPrinter(const ZnPrinterSelection& chosen)
{
    // A null handle leaves the earlier one in place, so the last choice is not lost.
    if (chosen.devMode)
        m_printer.devMode = chosen.devMode;
    if (chosen.devNames)
        m_printer.devNames = chosen.devNames;
}

void ZnWinPrintManager::pageSetup()
{
    m_owner = ZnShellHost::installed().mainWindow;
    ZnPageMargins offered = m_margins;
    // One margin of zero or less replaces the whole set: 0, 750, 750, 750 is offered as 500 on all
    // four sides.
    if (offered.left <= 0 || offered.top <= 0 || offered.right <= 0 || offered.bottom <= 0)
        offered = ZnPageMargins{kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
    // The dialog works on copies, so cancelling leaves the stored printer and margins alone.
    ZnPrinterSelection chosen = m_printer;
    bool ok;
    {
        ZnModelessDialogsDisabled modal;
        ok = dialogs().pageSetup(m_owner, chosen, offered);
    }
    if (!ok)
        return;
    keepPrinter(chosen);
    m_margins = offered;
}

void ZnWinPrintManager::print(ilImage* image)
{
    if (!image)
        return;
    m_owner = ZnShellHost::installed().mainWindow;
    // The shared converter gives the bottom-up 32-bit DIB the printer takes.
    w32::HGLOBAL block = ilImageToDibGlobal(image);
    const auto* dib = block ? static_cast<const unsigned char*>(w32::GlobalLock(block)) : nullptr;
    bool printed = dib && printDib(m_owner, reinterpret_cast<const w32::BITMAPINFO*>(dib), dib + kInfoHeaderSize);
    if (!printed)
        showMessageBox(shellText(u"Unable to print the image"), kyString::IString(35, u' '), 0, 0, kyAnswerOK,
                       kyString::IString());
    // Released after printing, because printDib reads the pixels straight from this block.
    if (block) {
        w32::GlobalUnlock(block);
        w32::GlobalFree(block);
    }
}

bool ZnWinPrintManager::printDib(w32::HWND owner, const w32::BITMAPINFO* info, const void* bits)
{
    ZnPrinterSelection chosen = m_printer;
    w32::HDC dc;
    {
        ZnModelessDialogsDisabled modal;
        dc = dialogs().choosePrinter(owner, chosen);
    }
    // Kept even without a context: the dialog may have replaced the handles
    // it was given.
    keepPrinter(chosen);
    // A cancelled dialog gives no context, and true keeps print from showing its error message.
    if (!dc)
        return true;
    kyWaitCursor wait;

    // HORZRES and VERTRES measure the printable area, not the paper, which is why marginInDevice
    // needs the physical offsets.
    const int pageWidth = w32::GetDeviceCaps(dc, w32::HORZRES);
    const int pageHeight = w32::GetDeviceCaps(dc, w32::VERTRES);
    const int dpiX = w32::GetDeviceCaps(dc, w32::LOGPIXELSX);
    const int dpiY = w32::GetDeviceCaps(dc, w32::LOGPIXELSY);
    const int offsetX = w32::GetDeviceCaps(dc, w32::PHYSICALOFFSETX);
    const int offsetY = w32::GetDeviceCaps(dc, w32::PHYSICALOFFSETY);
    const int left = marginInDevice(dpiX, m_margins.left, offsetX);
    const int right = marginInDevice(dpiX, m_margins.right, offsetX);
    const int top = marginInDevice(dpiY, m_margins.top, offsetY);
    const int bottom = marginInDevice(dpiY, m_margins.bottom, offsetY);

    bool failed = false;
    w32::DOCINFOW document{};
    document.cbSize = 20;
    document.lpszDocName = u"Quillmarch: Printing";
    if (w32::StartDocW(dc, &document) <= 0) {
        failed = true;
    } else if (w32::StartPage(dc) <= 0) {
        failed = true;
        // The job is already open here, so it is aborted before the context is deleted.
        w32::AbortDoc(dc);
    } else {
        const int width = info->bmiHeader.biWidth, height = info->bmiHeader.biHeight;
        // The answer is relative to the area inside the margins; the additions that follow move it
        // into page coordinates.
        w32::RECT placed = fitRect(width, height, pageWidth - left - right, pageHeight - top - bottom, dpiX, dpiY);
        placed.left += left;
        placed.right += left;
        placed.top += top;
        placed.bottom += top;
        int escape = w32::NEXTBAND;
        // QUERYESCSUPPORT asks whether the driver knows NEXTBAND. One that does gets the page
        // strip by strip; otherwise the picture goes out in a single call.
        if (w32::Escape(dc, w32::QUERYESCSUPPORT, sizeof escape, &escape, nullptr) > 0) {
            w32::RECT band{};
            // An empty strip marks the end of the page. A strip that fails is noted, but the loop
            // goes on so that the driver still gets through its bands.
            while (w32::Escape(dc, w32::NEXTBAND, 0, nullptr, &band) != 0 && band.right > band.left &&
                   band.bottom > band.top)
                if (!drawBand(dc, placed, band, info, bits))
                    failed = true;
        } else if (w32::StretchDIBits(dc, placed.left, placed.top, placed.right - placed.left,
                                      placed.bottom - placed.top, 0, 0, width, height, bits, info, w32::DIB_RGB_COLORS,
                                      w32::SRCCOPY) == 0) {
            failed = true;
        }
        // The job only reaches the printer with EndDoc, so its answer counts.
        if (w32::EndPage(dc) <= 0) {
            failed = true;
            w32::AbortDoc(dc);
        } else if (w32::EndDoc(dc) <= 0) {
            failed = true;
        }
    }
    // The context belongs to this function once the dialog has returned it, so success and failure
    // both pass through here.
    w32::DeleteDC(dc);
    return !failed;
}

// Fits w by h image pixels into a by b device pixels at x by y dots per inch, centred and keeping
// the printed proportions. Full width is tried first: 3000 by 2000 in 4500 by 6000 at 600 dots
// both ways gives height 3000 and top 1500, so the result is 0, 1500, 4500, 4500.
w32::RECT fitRect(int w, int h, int a, int b, int x, int y)
{
    // These four values form the divisors below, so zero must not get past this point.
    if (w <= 0 || h <= 0 || x <= 0 || y <= 0)
        return w32::RECT{0, 0, 0, 0};
    // 64 bits: a large image on a fine printer overflows 32.
    const std::int64_t fittedHeight = std::int64_t(h) * a * y / (std::int64_t(w) * x);
    // Too tall at full width, so the height is filled: 2000 by 3000 in that same area would need
    // 6750 rows, so the width becomes 4000 and the result is 250, 0, 4250, 6000.
    if (fittedHeight > b) {
        const int fittedWidth = static_cast<int>(std::int64_t(x) * w * b / (std::int64_t(y) * h));
        const int left = (a - fittedWidth) / 2;
        return w32::RECT{left, 0, left + fittedWidth, b};
    }
    const int top = (b - static_cast<int>(fittedHeight)) / 2;
    return w32::RECT{0, top, a, top + static_cast<int>(fittedHeight)};
}

bool drawBand(w32::HDC dc, const w32::RECT& placed, const w32::RECT& band, const w32::BITMAPINFO* info,
              const void* bits)
{
    const int width = info->bmiHeader.biWidth, height = info->bmiHeader.biHeight;
    const int placedWidth = placed.right - placed.left, placedHeight = placed.bottom - placed.top;
    // Nothing to draw from or onto counts as failure; the check also keeps zero out of the
    // divisions below.
    if (width <= 0 || height <= 0 || placedWidth <= 0 || placedHeight <= 0)
        return false;
    const double sx = double(placedWidth) / width, sy = double(placedHeight) / height;
    const w32::RECT part{std::max(placed.left, band.left), std::max(placed.top, band.top),
                         std::min(placed.right, band.right), std::min(placed.bottom, band.bottom)};
    // A strip that misses the picture has nothing to paint, which is a success.
    if (part.right <= part.left || part.bottom <= part.top)
        return true;
    // Maps the strip back to whole image pixels. With a 1000 by 1000 image placed at 0 to 2000
    // both ways, a full-width strip from 500 to 1000 has sy 2, y0 250 and y1 500, so 250 rows are
    // read, starting 1000 - 500 = 500 rows from the bottom.
    const int x0 = roundHalfUp((part.left - placed.left) / sx);
    const int y0 = roundHalfUp((part.top - placed.top) / sy);
    const int x1 = roundHalfUp(x0 + (part.right - part.left) / sx);
    const int y1 = roundHalfUp(y0 + (part.bottom - part.top) / sy);
    // Rows y0..y1 count from the image's top; the source origin of a
    // bottom-up DIB counts from its bottom.
    return w32::StretchDIBits(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, x0, height - y1,
                              x1 - x0, y1 - y0, bits, info, w32::DIB_RGB_COLORS, w32::SRCCOPY) != 0;
}
