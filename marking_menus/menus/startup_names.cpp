#include "marking_menus/menus/startup_names.h"

#include <iterator>

namespace zn_startup {

// Defines a function that returns one text made once from a literal.
#define QM_STARTUP_NAME(function, literal)             \
    const kyString::IString& function()                \
    {                                                  \
        static const kyString::IString value(literal); \
        return value;                                  \
    }

QM_STARTUP_NAME(colorPaletteHueImage, u"color_palette_hue.png")
QM_STARTUP_NAME(colorPaletteDiamondMaskImage, u"color_palette_diamond_mask.png")
QM_STARTUP_NAME(colorPaletteHueIndicatorImage, u"color_palette_hue_indicator.png")
QM_STARTUP_NAME(colorPaletteBackgroundImage, u"color_palette_bkg.png")
QM_STARTUP_NAME(colorPaletteBackgroundMaskImage, u"color_palette_bkg_mask.png")
QM_STARTUP_NAME(colorPaletteBackgroundLastMaskImage, u"color_palette_bkg_last_mask.png")
QM_STARTUP_NAME(colorPaletteBackgroundCurrentMaskImage, u"color_palette_bkg_current_mask.png")
QM_STARTUP_NAME(colorPalettePickerImage, u"color_palette_picker.png")
QM_STARTUP_NAME(colorPalettePickerOverImage, u"color_palette_picker_over.png")
QM_STARTUP_NAME(readoutFontFamily, u"Arial")
QM_STARTUP_NAME(marloColorsFileName, u"MarloColors.xml")
QM_STARTUP_NAME(marloColorGroupsFileName, u"MarloColorGroups_Plenum.xml")
QM_STARTUP_NAME(companionExchangeFolderName, u"QMP790407AITIFF")
QM_STARTUP_NAME(companionExchangeMarker, u".aicd_dcia.")
QM_STARTUP_NAME(companionUntitledName, u"_")
QM_STARTUP_NAME(defaultFileLocationIsICloudKey, u"Default file location is icloud")

#undef QM_STARTUP_NAME

const kyColorRGBA& colorPaletteInitialColor()
{
    static const kyColorRGBA black(0.0f, 0.0f, 0.0f, 1.0f);
    return black;
}

std::map<kyString::IString, uint16_t>& drawImageFontTable()
{
    static std::map<kyString::IString, uint16_t> table;
    return table;
}

CompanionExchangeFolder& companionExchangeFolder()
{
    static CompanionExchangeFolder folder;
    return folder;
}

const DisabledImageRow* disabledImageTable()
{
    static const DisabledImageRow rows[] = {
        {538, u"cut_disabled.png"},
        {535, u"copy_disabled.png"},
        {537, u"paste_disabled.png"},
        {534, u"clear_disabled.png"},
        {539, u"crop_disabled.png"},
        {532, u"undo_disabled.png"},
        {544, u"addImage_disabled.png"},
        {533, u"redo_disabled.png"},
        {587, u"prev.png"},
        {585, u"next.png"},
        {592, u"layer_delete_disabled.png"},
        {597, u"layer_hide_disabled.png"},
        {594, u"layer_merge_all_disabled.png"},
        {593, u"layer_merge_disabled.png"},
        {598, u"layer_show_disabled.png"},
        {600, u"layer_transparency_update_disabled.png"},
        {603, u"layer_text_edit_disabled.png"},
        {621, u"layer_text_rasterize_disabled.png"},
        {524, u"MM_brush_new_disabled.png"},
        {525, u"MM_brush_delete_disabled.png"},
        {526, u"MM_brush_copy_disabled.png"},
        {527, u"MM_brush_set_new_disabled.png"},
        {528, u"MM_brush_set_delete_disabled.png"},
        {529, u"MM_brush_set_rename_disabled.png"},
        {530, u"MM_brush_set_load_disabled.png"},
        {531, u"MM_brush_set_save_disabled.png"},
        {9999, kyString::IString()},
    };
    static_assert(std::size(rows) == 27, "26 images and the end row");
    return rows;
}

}  // namespace zn_startup
