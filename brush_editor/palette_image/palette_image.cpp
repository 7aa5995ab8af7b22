/*
 * Builds, lays out and draws a stack of brush tablets beneath a header of buttons, and fills it
 * with one tablet per library group. The rebuild creates tablets without positions; layout() then
 * makes the header buttons, places the tablets and registers the hot regions, in that order, and
 * render() paints the same arrangement. Positions are kept in unscaled units and multiplied by
 * m_scale in render(), with y highest at the header. Hit tests yield ids, which iconById() turns
 * into the icons whose hover and pressed states are tracked by raw pointer.
 */
#include "brush_editor/palette_image/palette_image.h"

#include "brush_editor/palette/brush_palette_controller.h"
#include "brush_editor/palette_image/tool_tip_controller.h"
#include "brushes/library/brush_library.h"
#include "brushes/library/brush_preset.h"
#include "brushes/library/localized_text.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/win_mark_menu.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "services/preferences/user_preference.h"
#include "tools/pads/brush_resize_pad.h"
#include "windows/modeless/editor_controllers.h"

using kyString::IString;

namespace {

// The brush and brush-set commands of the palette's marking menu.
enum PaletteCommand {
    // These values are handed to ZnMarkingMenu in createContextMenu() and are what
    // onContextMenuItem() switches on, so both places must use the same constants.
    kNewBrush = 524,
    kDeleteBrush = 525,
    kCopyBrush = 526,
    kNewSet = 527,
    kDeleteSet = 528,
    kRenameSet = 529,
    kImportSet = 530,
    kExportSet = 531,
};

// Converts a picture's pixels back to layout units: 30 pixels at scale 2 give 15. A picture that
// is null counts as 0, so a button without one still gets a position.
int sizeOf(ilImage* image, bool widthWanted, int scale)
{
    return image ? (widthWanted ? image->getXsize() : image->getYsize()) / scale : 0;
}

}  // namespace

ZnPaletteImage::ZnPaletteImage()
{
    m_columns = 3;
    m_x = 0;
    m_y = 0;
    m_flags = 0;
}

ZnPaletteImage::~ZnPaletteImage() = default;

// An empty palette still measures the 26 units of its header. layout() and render() take the
// header's place from this sum and then step down by the same tablet heights.
int ZnPaletteImage::height() const
{
    int total = kHeaderHeight;
    for (const auto& t : m_tablets)
        total += t->height();
    return total;
}

int ZnPaletteImage::totalRowUnits() const
{
    int total = kHeaderHeight;
    for (const auto& t : m_tablets)
        total += t->rowUnit();
    return total;
}

// Rounds the standard item count up to whole rows: 18 items in 3 columns give (18 - 1) / 3 + 1 = 6
// rows, and 19 would give 7. std::max keeps a column count of 0 from dividing by zero.
int ZnPaletteImage::tabletHeightFor(int count) const
{
    const int rows = (m_standardItemCount - 1) / std::max(1, m_columns) + 1;
    return count * m_scale * (rows * m_cellSize + rows * kCellGap + kTitleHeight);
}

ZnBrushTablet* ZnPaletteImage::tablet(int index) const
{
    return index >= 0 && index < tabletCount() ? m_tablets[size_t(index)].get() : nullptr;
}

ZnBrushTablet* ZnPaletteImage::tabletAt(int x, int y) const
{
    for (auto t = m_tablets.rbegin(); t != m_tablets.rend(); ++t)
        if ((*t)->containsY(x, y))
            return t->get();
    return nullptr;
}

// Answers the tablet's own index(), not its place in m_tablets; rebuildFromLibrary() makes the two
// equal. Returns -1 outside the width or where no tablet lies.
int ZnPaletteImage::tabletIndexAt(int x, int y) const
{
    if (x < 0 || x > width())
        return -1;
    ZnBrushTablet* found = tabletAt(x, y);
    return found ? found->index() : -1;
}

bool ZnPaletteImage::addTablet(std::unique_ptr<ZnBrushTablet> tablet)
{
    if (!tablet)
        return false;
    // Must come before the push, which empties the pointer and makes height() count the new
    // tablet. layout() later replaces this position with one taken from the tablets' actual
    // heights.
    tablet->setPosition(0, height() - kHeaderHeight - tabletHeightFor(tabletCount()));
    m_tablets.push_back(std::move(tablet));
    return true;
}

// A negative answer from a tablet counts as a miss and the search goes on. The header buttons have
// negative ids themselves, so they are looked up last, in a region of their own.
int ZnPaletteImage::hitTest(int x, int y) const
{
    for (auto t = m_tablets.rbegin(); t != m_tablets.rend(); ++t) {
        const int id = (*t)->hitTest(x, y);
        if (id >= 0)
            return id;
    }
    return m_ownRegion.hitTest(x, y);
}

// Can return null for a known button id too: the edit button exists only with three columns, and
// no header button exists before createHeaderButtons() has run.
ZnStateIcon* ZnPaletteImage::iconById(int id) const
{
    switch (id) {
    case kResizeButtonId:
        return m_resizeButton.get();
    case kEditButtonId:
        return m_editButton.get();
    case kMenuButtonId:
        return m_menuButton.get();
    default:
        break;
    }
    for (const auto& t : m_tablets)
        if (ZnStateIcon* icon = t->iconById(id))
            return icon;
    return nullptr;
}

bool ZnPaletteImage::isArrowId(int id) const
{
    for (const auto& t : m_tablets)
        if (t->isArrowId(id))
            return true;
    return false;
}

// Decides by exclusion and does not check that an icon with this id exists. The button tests are
// virtual, so a subclass may give its buttons other ids and still keep them out of the items.
bool ZnPaletteImage::isItemId(int id) const
{
    return id >= 0 && !isMenuButtonId(id) && !isResizeButtonId(id) && !isEditButtonId(id) && !isArrowId(id);
}

// Changes only the numbers. The palette's own pictures are replaced when loadImages() next finds
// m_scale different from m_loadedScale.
void ZnPaletteImage::setScale(int scale)
{
    m_scale = scale;
    for (const auto& t : m_tablets)
        t->setScale(scale);
}

void ZnPaletteImage::loadImages()
{
    // Compared before the base loader runs, so that a change it makes to m_loadedScale cannot hide
    // the rescale from the tests below.
    const bool rescale = m_scale != m_loadedScale;
    ZnBrushTablet::loadImages();
    // The menu button's first picture stands for the whole set: once it is loaded, the button
    // pictures are read again only for a new scale.
    if (rescale || !m_buttonImages[2][0]) {
        auto load = [this](const char16_t* name) { return paletteImage(IString(name), m_scale); };
        ilImageRef menu = load(u"CustomMMBlue.png");
        m_buttonImages[2][0] = m_buttonImages[2][1] = m_buttonImages[2][2] = menu;
        m_buttonImages[2][3] = load(u"PrimeMMBlue.png");
        m_buttonImages[0][0] = load(u"palette_brushResize.png");
        m_buttonImages[0][1] = load(u"palette_brushResize_over.png");
        m_buttonImages[0][2] = load(u"palette_brushResize_press.png");
        if (m_columns == 3) {
            m_buttonImages[1][0] = load(u"palette_edit.png");
            m_buttonImages[1][1] = m_buttonImages[1][2] = load(u"palette_edit_over.png");
        }
    }
    if (rescale || !m_background)
        m_background = paletteImage(IString(u"Brush_palette_background.png"), m_scale);
}

void ZnPaletteImage::createHeaderButtons()
{
    loadImages();
    const int w = width(), s = m_scale;
    const int h = sizeOf(m_buttonImages[0][0].get(), false, s);
    // Centres the buttons in the header by the height of the resize picture: one 16 units high
    // starts (26 - 16) / 2 = 5 units into the bar.
    const int y = (height() - kHeaderHeight) + (kHeaderHeight - h) / 2;
    auto make = [this, y](int id, int x, ilImageRef(&images)[4]) {
        auto button = std::make_unique<ZnStateIcon>(id, x, y, images[0].get(), images[1].get(), images[2].get(),
                                                    images[3].get(), 1);
        // Makes the palette hear of the button's state changes, just as a tablet hears of its
        // icons.
        button->setListener(this);
        return button;
    };
    m_resizeButton = make(kResizeButtonId, 7, m_buttonImages[0]);
    m_editButton.reset();
    if (m_columns == 3)
        m_editButton =
            make(kEditButtonId, w / 2 - sizeOf(m_buttonImages[1][0].get(), true, s) / 2 - 1, m_buttonImages[1]);
    m_menuButton = make(kMenuButtonId, w - sizeOf(m_buttonImages[2][0].get(), true, s) / 2 - m_cellSize / 2 - 3,
                        m_buttonImages[2]);
}

void ZnPaletteImage::registerHotRegions(ZnToolTipController* toolTips)
{
    // Old regions and tips go first, once for the whole palette, because the buttons and then the
    // tablets add theirs to the same controller. With a null controller the hit regions are still
    // registered.
    m_ownRegion.clear();
    if (toolTips)
        toolTips->clearToolTips();
    auto add = [&](const std::unique_ptr<ZnStateIcon>& button, const IString* tip) {
        if (!button)
            return;
        // The Normal picture gives the size in every state, so the region does not change as the
        // button is hovered or pressed.
        ilImage* normal = button->image(ZnStateIcon::Normal);
        const int w = sizeOf(normal, true, m_scale), h = sizeOf(normal, false, m_scale);
        m_ownRegion.addRect(button->id(), button->x(), button->y(), w, h);
        if (toolTips && tip)
            toolTips->addToolTip(button->x(), button->y(), w, h, *tip);
    };
    const IString resizeTip = resizeButtonToolTip(), editTip = editButtonToolTip();
    add(m_resizeButton, &resizeTip);
    if (m_columns == 3)
        add(m_editButton, &editTip);
    add(m_menuButton, nullptr);
    for (const auto& t : m_tablets)
        t->registerHotRegions(toolTips);
}

// Null takes the highlight away and still answers true. The pressed icon is refused, since setting
// it to Over would wipe out its Pressed look.
bool ZnPaletteImage::setHoverIcon(ZnStateIcon* icon)
{
    if (icon && (icon == m_hoverIcon || icon == m_pressedIcon))
        return false;
    if (m_hoverIcon)
        m_hoverIcon->setState(ZnStateIcon::Normal);
    m_hoverIcon = icon;
    if (icon)
        icon->setState(ZnStateIcon::Over);
    return true;
}

void ZnPaletteImage::highlightTablet(int index)
{
    for (int i = 0; i < tabletCount(); ++i)
        m_tablets[size_t(i)]->setHighlighted(i == index);
}

// An index out of range leaves the active tablet as it was; a valid one makes the others inactive.
bool ZnPaletteImage::activateTablet(int index)
{
    if (!tablet(index))
        return false;
    for (int i = 0; i < tabletCount(); ++i)
        m_tablets[size_t(i)]->setActive(i == index);
    return true;
}

// Returns true only when the pressed icon changes. Pressing the icon that is already pressed
// returns false, but an arrow id still arms m_arrowPressed, without which releaseIcon() does
// nothing.
bool ZnPaletteImage::pressIcon(int tabletIndex, int id)
{
    ZnStateIcon* icon = iconById(id);
    if (!icon || icon == m_pressedIcon) {
        if (isArrowId(id))
            m_arrowPressed = true;
        return false;
    }
    ZnBrushTablet* owner = tablet(tabletIndex);
    // The old icon goes back to Normal only if both are arrows or neither is. Pressing an arrow
    // therefore leaves a chosen brush drawn as pressed.
    if (m_pressedIcon && owner && isArrowId(id) == isArrowId(m_pressedIcon->id()))
        m_pressedIcon->setState(ZnStateIcon::Normal);
    icon->setState(ZnStateIcon::Pressed);
    m_pressedIcon = icon;
    if (owner && owner->isArrowId(id))
        m_arrowPressed = true;
    m_hoverIcon = nullptr;
    return true;
}

// Ends an arrow press; after a press on a brush or header button the flag is not set and this
// returns false, so a brush stays pressed.
bool ZnPaletteImage::releaseIcon(int id)
{
    if (!m_arrowPressed)
        return false;
    m_arrowPressed = false;
    ZnStateIcon* icon = iconById(id);
    if (!icon)
        return false;
    if (icon == m_pressedIcon) {
        // Released over the same arrow, so the pointer is still on it and it becomes the hover
        // icon.
        m_hoverIcon = icon;
        icon->setState(ZnStateIcon::Over);
    } else if (m_pressedIcon) {
        m_pressedIcon->setState(ZnStateIcon::Normal);
    }
    m_pressedIcon = nullptr;
    return true;
}

void ZnPaletteImage::layout()
{
    createHeaderButtons();
    // Tablets are placed by their upper edge, going down in y. Heights of 100 and 60 make height()
    // 186, so the first tablet sits at 160 and the second at 60, ending at 0.
    int y = height() - kHeaderHeight;
    for (const auto& t : m_tablets) {
        t->setPosition(0, y);
        y -= t->height();
    }
    // Comes last because it reads the positions just given to the buttons and tablets.
    registerHotRegions(m_toolTips);
}

bool ZnPaletteImage::clearTablets()
{
    m_tablets.clear();
    // Both may point at icons the tablets owned, so they are dropped together with them.
    m_hoverIcon = m_pressedIcon = nullptr;
    return true;
}

bool ZnPaletteImage::relayout()
{
    layout();
    iconChanged();
    return true;
}

// Does nothing while a menu exists; reset() discards the old one first to get a new one. The ids
// are passed row by row, from upper left to lower right.
void ZnPaletteImage::createContextMenu()
{
    if (!m_contextMenu)
        m_contextMenu = std::make_unique<ZnMarkingMenu>(nullptr, kNewBrush, kNewSet, kDeleteSet, kCopyBrush, kRenameSet,
                                                        kDeleteBrush, kImportSet, kExportSet);
}

// Uses the menu without a test; showContextMenu() has checked it before calling.
int ZnPaletteImage::runContextMenu(int screenX, int screenY)
{
    return m_contextMenu->markMenu()->popup(float(screenX), float(screenY), true);
}

void ZnPaletteImage::showContextMenu(ZnBrushPaletteController* owner, int screenX, int screenY)
{
    if (!m_contextMenu || !m_contextMenu->markMenu())
        return;
    // Has to precede the popup, so that the items open with their current enabled state.
    updateContextMenu(owner);
    const int chosen = runContextMenu(screenX, screenY);
    if (chosen != -1)
        onContextMenuItem(owner, chosen);
}

// Leaves the tablets in place. The header buttons stay absent until createHeaderButtons() runs
// again, normally through layout().
void ZnPaletteImage::reset()
{
    m_contextMenu.reset();
    m_resizeButton.reset();
    m_editButton.reset();
    m_menuButton.reset();
    m_background = ilImageRef();
    m_cellSize = 40;
    m_spacing = 10;
    m_standardItemCount = 18;
    m_columns = 3;
    reloadImages();
    createContextMenu();
}

// Only an ilMBMemoryImg target gets a back image, built around the target's own buffer with the
// same size, type and order. With another kind or null, render() has nothing to draw into.
void ZnPaletteImage::setTargetImage(ilImage* image)
{
    m_targetImage = ilImageRef(image);
    m_backImage = ilImageRef();
    if (auto* memory = dynamic_cast<ilMBMemoryImg*>(image)) {
        ilSize size;
        memory->getSize(size);
        m_backImage =
            ilImageRef(new ilMBMemoryImg(memory->getBuffer(), size, memory->getDataType(), memory->getOrder()));
    }
}

ilImageRef ZnPaletteImage::image()
{
    if (m_dirty)
        render();
    return m_backImage;
}

void ZnPaletteImage::renderAtScale(int scale)
{
    setScale(scale);
    render();
}

void ZnPaletteImage::render()
{
    ilImage* target = m_backImage.get();
    // Returns with m_dirty still set, so image() tries again once there is a target.
    if (!target)
        return;
    loadImages();
    const int s = m_scale, full = target->getXsize();
    paintcore::ImageBlender blender(target);
    // Copy lays down the opaque fills; the switch to Over further on lets the pictures blend with
    // what lies beneath them.
    blender.SetBlendType(paintcore::ImageBlender::Copy);
    const std::uint32_t page = palettePixel(240, 240, 240, 255), dark = palettePixel(55, 0, 0, 255),
                        header = palettePixel(134, 132, 132, 255);
    blender.FillRect(0, 0, full, target->getYsize(), &page);
    const int top = height() - kHeaderHeight;
    blender.FillRect(0, top * s, full, kHeaderHeight * s, &dark);
    // Starts one pixel further on than the dark fill, which leaves a dark line one pixel thick
    // along the header's edge.
    blender.FillRect(0, top * s + 1, full, kHeaderHeight * s, &header);
    blender.SetBlendType(paintcore::ImageBlender::Over);
    for (const auto* button : {m_resizeButton.get(), m_editButton.get(), m_menuButton.get()})
        if (button)
            if (ilImage* picture = const_cast<ZnStateIcon*>(button)->image(button->state()))
                blender.Blend(button->x() * s, button->y() * s, picture->getXsize(), picture->getYsize(), picture, 0, 0,
                              nullptr);
    // Repeats the steps of layout(), so the tablets are drawn where their hot regions lie.
    int y = top;
    for (const auto& t : m_tablets) {
        t->draw(0, y, blender, target, m_background.get());
        y -= t->height();
    }
    m_dirty = false;
}

// A taken name is replaced, not extended: a second "Inks" becomes "Set 01", or "Set 02" if that
// title is in use as well.
IString ZnPaletteImage::uniqueSetTitle(const IString& name) const
{
    IString title = name;
    int counter = 1;
    auto taken = [this](const IString& t) {
        for (const auto& tablet : m_tablets)
            if (tablet->title() == t)
                return true;
        return false;
    };
    while (title.isEmpty() || taken(title))
        title.format("Set %02d", counter++);
    return title;
}

ZnBrushPaletteImage::ZnBrushPaletteImage(int scale)
{
    // Set before reset(), which loads the pictures at this scale.
    m_scale = scale;
    reset();
}

void ZnBrushPaletteImage::reset()
{
    // The base sets the columns to 3, so the stored width can only be applied after it.
    ZnPaletteImage::reset();
    m_columns = *kyUserPreferenceInt::registerOrGet(IString(u"Brush Palette Width"), 3);
}

// Makes the tablets but gives them no positions or hot regions; layout() or relayout() has to
// follow.
bool ZnBrushPaletteImage::rebuild(bool resetColumns)
{
    if (resetColumns) {
        m_columns = *kyUserPreferenceInt::registerOrGet(IString(u"Brush Palette Width"), 3);
        reloadImages();
        createContextMenu();
    }
    rebuildFromLibrary();
    return true;
}

void ZnBrushPaletteImage::onResizeButton()
{
    // The tip's text is fetched while the regions are registered, so it changes only when that is
    // done again.
    ZnBrushResizePad::instance().toggleVisible();
    registerHotRegions(m_toolTips);
}

void ZnBrushPaletteImage::onEditButton(bool toggle)
{
    // The editor is reached through its slot: the editor's library sits
    // above this one.
    if (ZnEditorController* editor = ZnEditorControllers::installed().brushEditor) {
        // Without toggle the editor is shown even if it is already open.
        if (toggle && editor->isShown())
            editor->hide();
        else
            editor->show();
    }
    registerHotRegions(m_toolTips);
}

IString ZnBrushPaletteImage::resizeButtonToolTip() const
{
    return localizedText(IString(ZnBrushResizePad::instance().isShown() ? u"Hide Brush Resize" : u"Show Brush Resize"));
}

IString ZnBrushPaletteImage::editButtonToolTip() const
{
    ZnEditorController* editor = ZnEditorControllers::installed().brushEditor;
    const bool shown = editor && editor->isShown();
    return localizedText(IString(shown ? u"Hide Brush Properties" : u"Show Brush Properties"));
}

void ZnBrushPaletteImage::onContextMenuItem(ZnBrushPaletteController* owner, int commandId)
{
    if (!owner)
        return;
    switch (commandId) {
    case kNewBrush:
        owner->newCustomBrush();
        break;
    case kDeleteBrush:
        owner->deleteBrush();
        break;
    case kCopyBrush:
        owner->copyBrush();
        break;
    case kNewSet:
        owner->newBrushSet();
        break;
    case kDeleteSet:
        owner->deleteBrushSet();
        break;
    case kRenameSet:
        owner->renameBrushSet();
        break;
    case kImportSet:
        owner->importBrushSet();
        break;
    case kExportSet:
        owner->exportBrushSet();
        break;
    default:
        break;
    }
}

void ZnBrushPaletteImage::updateContextMenu(ZnBrushPaletteController* owner)
{
    if (!owner || !m_contextMenu)
        return;
    // By the marking menu's item positions of the eight commands.
    ZnMarkingMenu& menu = *m_contextMenu;
    // Positions run counterclockwise from the right in steps of two: 0 right, 2 upper right, 4 up,
    // 6 upper left, and so on to 14 at the lower right. They must match the order of the ids in
    // createContextMenu().
    menu.setItemEnabled(4, owner->canAddBrushSet());
    menu.setItemEnabled(2, owner->canDeleteBrushSet());
    menu.setItemEnabled(0, owner->canRenameBrushSet());
    menu.setItemEnabled(14, owner->canExportBrushSet());
    menu.setItemEnabled(12, owner->canImportBrushSet());
    menu.setItemEnabled(10, owner->canDeleteBrush());
    menu.setItemEnabled(8, owner->canAddBrush());
    menu.setItemEnabled(6, owner->canCreateCustomBrush());
}

void ZnBrushPaletteImage::highlightTablet(int index)
{
    // Tablet i stands for library group i, so one index serves both. -1 takes the highlight from
    // all of them.
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    for (int i = 0; i < tabletCount(); ++i)
        if (i != index)
            m_tablets[size_t(i)]->setHighlighted(false);
        else if (library.groupAcceptsDrops(i))
            m_tablets[size_t(i)]->setHighlighted(true);
}

void ZnBrushPaletteImage::rebuildFromLibrary()
{
    clearTablets();
    const IString hide = localizedText(IString(u"Hide Brush Set")), show = localizedText(IString(u"Show Brush Set"));
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    for (int i = 0; i < library.groupCount(); ++i) {
        // Group 0 gets the standard look and the others the custom one, through the title picture
        // and the last two constructor arguments.
        const bool preset = i == 0;
        auto t = std::make_unique<ZnBrushTablet>(i, m_cellSize, m_cellSize, library.groupMaxCount(i), m_columns,
                                                 preset ? 1 : 3, preset ? 1 : 2);
        t->setTitleBackgroundName(IString(preset ? u"Standard_arror_background.png" : u"Custom_arror_background.png"));
        t->setActiveTitleBackgroundName(IString(u"group_active_background.png"));
        t->setToolTips(hide, show);
        t->setScale(m_scale);
        t->setTitle(library.groupDisplayName(i));
        // A collapsed group gets no icons here, so after it is expanded the tablet has to be built
        // again to show its brushes.
        if (library.isGroupCollapsed(i)) {
            t->setExpanded(false);
        } else {
            for (int p = 0; p < library.groupSize(i); ++p) {
                const int id = library.commandAt(i, p);
                const auto found = library.commandMap().find(std::uint32_t(id));
                IString normal, over, pressed;
                // A command missing from the map, or mapped to null, still gets an icon, with
                // empty picture names, so the later brushes keep their cells.
                if (found != library.commandMap().end() && found->second)
                    found->second->loadIcon(normal, over, pressed);
                t->addIcon(id, normal, over, pressed);
            }
        }
        m_tablets.push_back(std::move(t));
    }
}
