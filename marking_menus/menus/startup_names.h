#pragma once
// Names and small tables that several subsystems read and that must exist
// before any of them runs. Each is a function-local constant, made on its
// first use, so no reader depends on the order in which files are
// initialised at start-up.
#include "foundation/maths/color_rgba.h"
#include "foundation/strings/istring.h"

#include <cstdint>
#include <map>

namespace zn_startup {

const kyString::IString& colorPaletteHueImage();
const kyString::IString& colorPaletteDiamondMaskImage();
const kyString::IString& colorPaletteHueIndicatorImage();
const kyString::IString& colorPaletteBackgroundImage();
const kyString::IString& colorPaletteBackgroundMaskImage();
const kyString::IString& colorPaletteBackgroundLastMaskImage();
const kyString::IString& colorPaletteBackgroundCurrentMaskImage();
const kyString::IString& colorPalettePickerImage();
const kyString::IString& colorPalettePickerOverImage();
// Opaque black: what the palette shows once its images are loaded.
const kyColorRGBA& colorPaletteInitialColor();

const kyString::IString& readoutFontFamily();
// Font family name to the value the font enumeration found; refilled by its
// reader.
std::map<kyString::IString, uint16_t>& drawImageFontTable();

const kyString::IString& marloColorsFileName();
const kyString::IString& marloColorGroupsFileName();

const kyString::IString& companionExchangeFolderName();
const kyString::IString& companionExchangeMarker();
const kyString::IString& companionUntitledName();
// The exchange folder's path; empty means the temporary folder plus
// companionExchangeFolderName().
struct CompanionExchangeFolder {
    kyString::IString path;
};
CompanionExchangeFolder& companionExchangeFolder();

const kyString::IString& defaultFileLocationIsICloudKey();

// The marking-menu catalogue's table of disabled images, ended by the row
// whose id is 9999.
struct DisabledImageRow {
    int commandId;
    kyString::IString image;
};
const DisabledImageRow* disabledImageTable();

}  // namespace zn_startup
