#pragma once
// A printer's page: the sheet and its unprintable edge in device dots.
// Device coordinates start at the printable corner.

#include "platform/w32/gdi/gdi_state.h"

namespace w32::detail {

struct PrinterPage {
    int dotsPerInch;
    int width, height;  // the whole sheet
    int offsetX, offsetY;
    int paperWidth, paperHeight;  // the sheet in hundredths of a millimetre
    constexpr int printableWidth() const { return width - 2 * offsetX; }
    constexpr int printableHeight() const { return height - 2 * offsetY; }
};
// A4 at 300 dots an inch with a sixth of an inch unprintable on every side.
constexpr PrinterPage kPrinterPage{300, 2480, 3508, 50, 50, 21000, 29700};

// The page a printer context draws on, or null for other contexts.
PixelSurface* printerPageLocked(DeviceContext* dc);
// The sheet of a printer context (A4 for other contexts).
const PrinterPage& printerSheetLocked(DeviceContext* dc);

}  // namespace w32::detail
