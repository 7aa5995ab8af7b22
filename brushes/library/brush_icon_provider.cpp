/*
 * Turns a media type, a command id or a texture path into the file names of an icon's normal, over
 * and pressed images. Static tables give the base name, and iconFileNames adds the endings. The
 * other name methods call that virtual method, so a provider that overrides it changes their
 * results too. The installed provider is a plain static pointer, with a built-in default behind
 * it.
 */
#include "brushes/library/brush_icon_provider.h"

#include "brushes/brush_preset_parameters.h"
#include "foundation/files/filename.h"

using kyString::IString;

namespace {

// The position is the media type, so entries must keep their order. Types 20 and 22 share one
// icon.
const char16_t* const kPaletteIcons[] = {
    u"palette_pencil",
    u"palette_pen",
    u"palette_brush",
    u"palette_airbrush",
    u"palette_marker",
    u"palette_smear",
    u"palette_hardEraser",
    u"palette_chiselPen",
    u"palette_feltPen",
    u"palette_softEraser",
    u"palette_floodFill",
    u"palette_floodFillAll",
    u"palette_brushBlur",
    u"palette_brushSharpen",
    u"palette_marlo_oval",
    u"palette_marlo_square_fine",
    u"palette_marlo_square_medium",
    u"palette_marlo_wide",
    u"palette_marlo_penline",
    u"palette_marlo_penlineMB",
    u"palette_Smudge_Web_Brush",
    u"palette_Web_Brush",
    u"palette_Smudge_Web_Brush",
    u"palette_customBrush",
};

// Runs parallel to kPaletteIcons and is bounded by that table's length, so a new media type needs
// an entry at the same position in both. A shorter table here would be read past its end.
const char16_t* const kMarkingMenuIcons[] = {
    u"pencil_MM",
    u"pen_MM",
    u"brush_MM",
    u"airbrush_MM",
    u"marker_MM",
    u"smear_MM",
    u"eraser_MM",
    u"chiselPen_MM",
    u"feltTip_MM",
    u"soft_eraser_MM",
    u"floodFill_MM",
    u"floodFillAllLayers_MM",
    u"blur_MM",
    u"sharpen_MM",
    u"marlo_oval_MM",
    u"marlo_square_fine_MM",
    u"marlo_square_medium_MM",
    u"marlo_wide_MM",
    u"marlo_penline_MM",
    u"marlo_penlinemb_MM",
    u"Smudge_Web_Brush_MM",
    u"Web_Brush_MM",
    u"Smudge_Web_Brush_MM",
    u"DIY_MM",
};

struct CommandIcon {
    int cmdId;
    const char16_t* name;
};

// Searched by id, not by position, so gaps are fine: the ids run from 100 to 117 and from 149 to
// 157.
const CommandIcon kSmudgingIcons[] = {
    {100, u"palette_Soft_round_brush"},
    {101, u"palette_Soft_round_brush2"},
    {102, u"palette_Round_bristle_brush"},
    {103, u"palette_Coarse_round_brush"},
    {104, u"palette_Web_Brush"},
    {105, u"palette_Bristle_round_brush"},
    {106, u"palette_Flat_brush3"},
    {107, u"palette_Fan_brush"},
    {108, u"palette_Soft_flat_brush"},
    {109, u"palette_Soft_flat_brush2"},
    {110, u"palette_Coarse_angular_brush"},
    {111, u"palette_Heavy_flat_brush2"},
    {112, u"palette_Coarse_angular_brush2"},
    {113, u"palette_Heavy_flat_brush"},
    {114, u"palette_Flat_bristle_brush"},
    {115, u"palette_Flat_bristle_brush2"},
    {116, u"palette_Flat_bristle_brush3"},
    {117, u"palette_Angular_flat_brush"},
    {149, u"palette_Smudge_Web_Brush"},
    {150, u"palette_Smudge_Flat_brush3"},
    {151, u"palette_Smudge_Coarse_angular_brush"},
    {152, u"palette_Smudge_Flat_bristle_brush3"},
    {153, u"palette_Smudge_Soft_round_brush"},
    {154, u"palette_Smudge_Soft_round_brush2"},
    {155, u"palette_Smudge_Round_bristle_brush"},
    {156, u"palette_Smudge_Coarse_round_brush"},
    {157, u"palette_Smudge_Soft_flat_brush"},
};

constexpr int kTypeCount = sizeof kPaletteIcons / sizeof kPaletteIcons[0];

IString textureBaseName(const IString& texturePath) { return kyOS::Filename(texturePath).baseName(); }

ZnBrushIconProvider* s_installed = nullptr;

}  // namespace

IString paletteIconName(int mediaType, int cmdId)
{
    // This check keeps the table access below in range; a type outside 0 to 23 gets an empty name,
    // which later yields empty file names.
    if (mediaType < 0 || mediaType >= kTypeCount)
        return IString();
    // The command id counts only for the smudging media. Type 21 with id 107 gives
    // palette_Fan_brush, while type 21 with id 120 has no entry and falls back to
    // palette_Web_Brush from the table by type. Type 2 with id 107 stays palette_brush.
    if (mediaType >= SmudgeMedia && mediaType <= ClearmixMedia)
        for (const CommandIcon& icon : kSmudgingIcons)
            if (icon.cmdId == cmdId)
                return IString(icon.name);
    return IString(kPaletteIcons[mediaType]);
}

IString markingMenuIconName(int mediaType)
{
    if (mediaType < 0 || mediaType >= kTypeCount)
        return IString();
    return IString(kMarkingMenuIcons[mediaType]);
}

ZnIconFileNames ZnBrushIconProvider::iconFileNames(const IString& name)
{
    ZnIconFileNames names;
    // Returning early keeps an empty name from becoming ".png" or "_over.png".
    if (name.isEmpty())
        return names;
    // For example, palette_pen gives palette_pen.png, palette_pen_over.png and
    // palette_pen_press.png.
    names.normal = name + IString(u".png");
    names.over = name + IString(u"_over.png");
    names.pressed = name + IString(u"_press.png");
    return names;
}

ZnIconFileNames ZnBrushIconProvider::paletteIconFileNames(const kyBrushPresetParameters& parameters)
{
    return iconFileNames(paletteIconName(parameters.mediaType, parameters.cmdId));
}

ZnIconFileNames ZnBrushIconProvider::markingMenuIconFileNames(int mediaType)
{
    return iconFileNames(markingMenuIconName(mediaType));
}

ZnIconFileNames ZnBrushIconProvider::textureIconFileNames(const IString& texturePath)
{
    return iconFileNames(textureBaseName(texturePath));
}

ZnIconFileNames ZnBrushIconProvider::textureMarkingMenuIconFileNames(const IString& texturePath)
{
    const IString base = textureBaseName(texturePath);
    // An empty base must stay empty: with the ending it would be "_MM" and slip past the empty
    // check in iconFileNames.
    return iconFileNames(base.isEmpty() ? base : base + IString(u"_MM"));
}

bool ZnBrushIconProvider::canLoad(const IString&) { return false; }

ZnBrushIconProvider& ZnBrushIconProvider::instance()
{
    static ZnBrushIconProvider defaultProvider;
    // The choice is made on every call, so a reference kept from before an install still names the
    // earlier provider.
    return s_installed ? *s_installed : defaultProvider;
}

// The caller keeps ownership, so the provider must outlive its use or be replaced by null first.
void ZnBrushIconProvider::install(ZnBrushIconProvider* provider) { s_installed = provider; }
