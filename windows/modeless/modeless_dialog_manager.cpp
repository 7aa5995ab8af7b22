/*
 * Keeps the window layout directly in user preferences: the constructor registers or finds each
 * one by name and stores a pointer to its value, so getters read and setters write the preference
 * with no copy between. restoreVisibleEditors turns the stored visible flags into show() calls on
 * the installed controllers. beforeReset works by name instead of pointer, so its strings must
 * stay in step with those in the constructor.
 */
#include "windows/modeless/modeless_dialog_manager.h"

#include "services/preferences/user_preference.h"
#include "windows/modeless/editor_controllers.h"

namespace {

// The initial value of every position and of each size except the colour editor's palette size.
constexpr w32::POINT kNeverPlaced{32767, 32767};

// The manager holds the returned pointer for its whole life and does not look the name up again,
// so the value must stay at one address.
w32::POINT* point(const char16_t* name, w32::POINT initial)
{
    return kyUserPreferencePoint::registerOrGet(name, initial);
}
bool* flag(const char16_t* name, bool initial) { return kyUserPreferenceBool::registerOrGet(name, initial); }
int* number(const char16_t* name, int initial) { return kyUserPreferenceInt::registerOrGet(name, initial); }

// Serves sizes as well as positions: x then carries the width and y the height.
void read(const w32::POINT* value, int& x, int& y)
{
    x = value->x;
    y = value->y;
}

void show(ZnEditorController* controller)
{
    if (controller)
        controller->show();
}

// A misspelt name compiles without complaint, so compare the lists with the constructor when
// renaming a preference.
void resetAll(std::initializer_list<const char16_t*> names)
{
    for (const char16_t* name : names)
        kyUserPreference::resetByName(name);
}

}  // namespace

// The first call builds the manager and thereby registers the preferences and the reset handler.
ZnModelessDialogManager& ZnModelessDialogManager::instance()
{
    static ZnModelessDialogManager manager;
    return manager;
}

// By these initial values the brush and tool palettes count as open, while the brush, colour and
// layers editors and the Marlo library count as closed.
ZnModelessDialogManager::ZnModelessDialogManager()
    : m_brushEditorPosition(point(u"Brush Editor Position", kNeverPlaced)),
      m_brushEditorVisible(flag(u"Brush Editor Visible", false)),
      m_brushPalettePosition(point(u"Brush Palette Position", kNeverPlaced)),
      m_brushPaletteVisible(flag(u"Brush Palette Visible", true)),
      m_brushPaletteDockPosition(number(u"Brush Palette Dock Position", 4)),
      m_brushPaletteSize(point(u"Brush Palette Size", kNeverPlaced)),
      m_marloLibraryPosition(point(u"Marlo Library Position", kNeverPlaced)),
      m_marloLibraryVisible(flag(u"Marlo Library Visible", false)),
      m_colorEditorPosition(point(u"Color Editor Position", kNeverPlaced)),
      m_colorEditorSize(point(u"Color Editor Size", kNeverPlaced)),
      m_colorEditorPaletteSize(point(u"Color Editor Palette Size", w32::POINT{0, 180})),
      m_colorEditorVisible(flag(u"Color Editor Visible", false)),
      m_layersEditorPosition(point(u"Layers Editor Position", kNeverPlaced)),
      m_layersEditorVisible(flag(u"Layers Editor Visible", false)),
      m_imageColorEditorPosition(point(u"Image Color Editor Position", kNeverPlaced)),
      m_imageColorEditorSize(point(u"Image Color Editor Size", kNeverPlaced)),
      m_toolPalettePosition(point(u"Tool Palette Position", kNeverPlaced)),
      m_toolPaletteVisible(flag(u"Tool Palette Visible", true)),
      m_toolPaletteDockPosition(number(u"Tool Palette Dock Position", 1))
{
    // Comes after the initialisers, so the preferences that beforeReset names are registered
    // before a reset can reach this object.
    registerHandler(this);
}

// Keeps the reset machinery from holding a pointer to a destroyed manager.
ZnModelessDialogManager::~ZnModelessDialogManager() { unregisterHandler(this); }

// The stored pair is passed on unchanged, so a caller must check for (32767, 32767) before using
// it as a place on screen.
void ZnModelessDialogManager::brushEditorPosition(int& x, int& y) const { read(m_brushEditorPosition, x, y); }
void ZnModelessDialogManager::setBrushEditorPosition(int x, int y) { *m_brushEditorPosition = {x, y}; }
bool ZnModelessDialogManager::isBrushEditorVisible() const { return *m_brushEditorVisible; }
// Records the state for a later restoreVisibleEditors; the window itself is not touched.
void ZnModelessDialogManager::setBrushEditorVisible(bool visible) { *m_brushEditorVisible = visible; }
void ZnModelessDialogManager::brushPalettePosition(int& x, int& y) const { read(m_brushPalettePosition, x, y); }
void ZnModelessDialogManager::setBrushPalettePosition(int x, int y) { *m_brushPalettePosition = {x, y}; }
bool ZnModelessDialogManager::isBrushPaletteVisible() const { return *m_brushPaletteVisible; }
void ZnModelessDialogManager::setBrushPaletteVisible(bool visible) { *m_brushPaletteVisible = visible; }
int ZnModelessDialogManager::brushPaletteDockPosition() const { return *m_brushPaletteDockPosition; }
// Stored as given, with no range check.
void ZnModelessDialogManager::setBrushPaletteDockPosition(int position) { *m_brushPaletteDockPosition = position; }
void ZnModelessDialogManager::brushPaletteSize(int& width, int& height) const
{
    read(m_brushPaletteSize, width, height);
}
void ZnModelessDialogManager::setBrushPaletteSize(int width, int height) { *m_brushPaletteSize = {width, height}; }
void ZnModelessDialogManager::marloLibraryPosition(int& x, int& y) const { read(m_marloLibraryPosition, x, y); }
void ZnModelessDialogManager::setMarloLibraryPosition(int x, int y) { *m_marloLibraryPosition = {x, y}; }
bool ZnModelessDialogManager::isMarloLibraryVisible() const { return *m_marloLibraryVisible; }
void ZnModelessDialogManager::setMarloLibraryVisible(bool visible) { *m_marloLibraryVisible = visible; }
void ZnModelessDialogManager::colorEditorPosition(int& x, int& y) const { read(m_colorEditorPosition, x, y); }
void ZnModelessDialogManager::setColorEditorPosition(int x, int y) { *m_colorEditorPosition = {x, y}; }
void ZnModelessDialogManager::colorEditorSize(int& width, int& height) const { read(m_colorEditorSize, width, height); }
void ZnModelessDialogManager::setColorEditorSize(int width, int height) { *m_colorEditorSize = {width, height}; }
// Starts at (0, 180), so unlike the other sizes it does not begin as never placed.
void ZnModelessDialogManager::colorEditorPaletteSize(int& width, int& height) const
{
    read(m_colorEditorPaletteSize, width, height);
}
void ZnModelessDialogManager::setColorEditorPaletteSize(int width, int height)
{
    *m_colorEditorPaletteSize = {width, height};
}
bool ZnModelessDialogManager::isColorEditorVisible() const { return *m_colorEditorVisible; }
void ZnModelessDialogManager::setColorEditorVisible(bool visible) { *m_colorEditorVisible = visible; }
void ZnModelessDialogManager::layersEditorPosition(int& x, int& y) const { read(m_layersEditorPosition, x, y); }
void ZnModelessDialogManager::setLayersEditorPosition(int x, int y) { *m_layersEditorPosition = {x, y}; }
bool ZnModelessDialogManager::isLayersEditorVisible() const { return *m_layersEditorVisible; }
void ZnModelessDialogManager::setLayersEditorVisible(bool visible) { *m_layersEditorVisible = visible; }
// This editor has a position and a size but no visible flag, so restoreVisibleEditors does not
// open it.
void ZnModelessDialogManager::imageColorEditorPosition(int& x, int& y) const { read(m_imageColorEditorPosition, x, y); }
void ZnModelessDialogManager::setImageColorEditorPosition(int x, int y) { *m_imageColorEditorPosition = {x, y}; }
void ZnModelessDialogManager::imageColorEditorSize(int& width, int& height) const
{
    read(m_imageColorEditorSize, width, height);
}
void ZnModelessDialogManager::setImageColorEditorSize(int width, int height)
{
    *m_imageColorEditorSize = {width, height};
}
void ZnModelessDialogManager::toolPalettePosition(int& x, int& y) const { read(m_toolPalettePosition, x, y); }
void ZnModelessDialogManager::setToolPalettePosition(int x, int y) { *m_toolPalettePosition = {x, y}; }
bool ZnModelessDialogManager::isToolPaletteVisible() const { return *m_toolPaletteVisible; }
void ZnModelessDialogManager::setToolPaletteVisible(bool visible) { *m_toolPaletteVisible = visible; }
int ZnModelessDialogManager::toolPaletteDockPosition() const { return *m_toolPaletteDockPosition; }
void ZnModelessDialogManager::setToolPaletteDockPosition(int position) { *m_toolPaletteDockPosition = position; }

// Only shows, never hides: an editor whose flag is false is left as it is.
void ZnModelessDialogManager::restoreVisibleEditors()
{
    const ZnEditorControllers& editors = ZnEditorControllers::installed();
    const bool palettes = isPaletteUIForced();
    const bool panes = isPaneUIEnabled();
    // The brush and colour editors have a single form and ignore both environment switches.
    if (*m_brushEditorVisible)
        show(editors.brushEditor);
    if (*m_colorEditorVisible)
        show(editors.colorEditor);
    // Each of these lives as a floating palette, a pane, or both.
    const struct {
        // The flags are copied before the first pair is shown, so a show() that changes a
        // preference does not alter this loop.
        bool visible;
        ZnEditorController* palette;
        ZnEditorController* pane;
    } pairs[] = {
        {*m_layersEditorVisible, editors.layersEditor, editors.layerPane},
        {*m_brushPaletteVisible, editors.brushPalette, editors.brushPane},
        {*m_toolPaletteVisible, editors.toolPalette, editors.toolPane},
    };
    for (const auto& pair : pairs) {
        if (!pair.visible)
            continue;
        // Two independent tests, so both forms may open. With neither variable set only the pane
        // is shown; with only QMP_HIDE_PANE_UI set neither form is, even for a flag that is true.
        if (palettes)
            show(pair.palette);
        if (panes)
            show(pair.pane);
    }
    if (*m_marloLibraryVisible)
        show(editors.marloLibrary);
}

// The kind is a bit mask: 3 resets the brush and colour groups, 16 all three, and 4 matches none.
// Only stored values are reset here; open windows are not moved or closed.
void ZnModelessDialogManager::beforeReset(int kind)
{
    const bool everything = (kind & kEverything) != 0;
    if (everything || (kind & kBrushes))
        resetAll({u"Brush Editor Position", u"Brush Editor Visible", u"Brush Palette Position",
                  u"Brush Palette Visible", u"Brush Palette Dock Position", u"Brush Palette Size"});
    // The Marlo library belongs to the colour group.
    if (everything || (kind & kColors))
        resetAll({u"Color Editor Position", u"Color Editor Visible", u"Color Editor Size", u"Color Editor Palette Size",
                  u"Marlo Library Position", u"Marlo Library Visible"});
    // The image colour editor is reset with the tools, so kColors alone leaves its position and
    // size as they were.
    if (everything || (kind & kTools))
        resetAll({u"Tool Palette Position", u"Tool Palette Visible", u"Tool Palette Dock Position",
                  u"Layers Editor Position", u"Layers Editor Visible", u"Image Color Editor Position",
                  u"Image Color Editor Size"});
}

// beforeReset has done all the work, so nothing remains for this step.
void ZnModelessDialogManager::afterReset(int) {}
