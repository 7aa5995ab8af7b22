#pragma once
// The printer's page: A4 at 300 dots an inch with 50 unprintable dots
// (about 4 mm) on every side. Device coordinates start at the printable
// corner.

#include "platform/w32/gdi/gdi_state.h"

namespace w32::detail {

struct PrinterPage {
    int dotsPerInch;
    int width, height;  // the whole sheet
    int offsetX, offsetY;
    constexpr int printableWidth() const { return width - 2 * offsetX; }
    constexpr int printableHeight() const { return height - 2 * offsetY; }
};
constexpr PrinterPage kPrinterPage{300, 2480, 3508, 50, 50};

// The page a printer context draws on, or null for other contexts.
PixelSurface* printerPageLocked(DeviceContext* dc);

}  // namespace w32::detail
