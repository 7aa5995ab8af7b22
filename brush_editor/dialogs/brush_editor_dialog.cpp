/*
 * Drives the brush editor window by passing values both ways between its Win32 controls and the
 * controller. User input arrives in onHScroll, onNotify and onCommand, is converted to a float or
 * an index, and goes to a controller setter, after which the preview is redrawn. In the other
 * direction the controller calls the show and set methods, which write to the controls.
 * onInitDialog must build the pages first, because both directions and the layout code work on
 * them. Layout measures real window heights, stacks or swaps pages, and then grows or shrinks the
 * dialog by the difference.
 */
#include "brush_editor/dialogs/brush_editor_dialog.h"

#include "brush_editor/dialogs/up_down_control.h"
#include "brush_editor/editor/brush_editor_controller.h"
#include "brushes/images/custom_brush_manager.h"
#include "brushes/library/localized_text.h"
#include "services/preferences/user_preference.h"
#include "services/resources/locale_manager.h"
#include "services/shell/message_box.h"
#include "services/shell/win_file_dialog.h"
#include "windows/modeless/modeless_dialog_manager.h"

#include <algorithm>
#include <filesystem>

using namespace w32;
using kyString::IString;

namespace {

// The buttons that stand below the page. changeHeight() moves them together, so a button added to
// this row has to be listed here and counted there.
constexpr int kBottomRow[4] = {ZnWin32BrushEditorDialog::kSave, ZnWin32BrushEditorDialog::kCancel,
                               ZnWin32BrushEditorDialog::kReset, ZnWin32BrushEditorDialog::kExport};
// Kinds handed to showCaptureBusyMessage(). Save, Cancel and the window's close box share the
// closing kind.
constexpr int kCaptureBusyClosing = 1, kCaptureBusyReset = 2, kCaptureBusyExport = 3;

struct SectionSpec {
    // The label passes through localizedText(). The ampersand is doubled because Win32 text takes
    // a single one as a mnemonic prefix.
    const char16_t* label;
    // Handed to the button untranslated, so it stays the same when the interface language changes.
    const char16_t* key;
    int initialState;
};
// Size and opacity open, the others closed, until the user chooses.
constexpr SectionSpec kSections[4] = {{u"Brush Radius && Opacity", u"Brush Radius Opacity", 0},
                                      {u"Brush Color", u"Brush Color", 2},
                                      {u"Brush Advance Properties", u"Brush Advance Properties", 2},
                                      {u"Brush Texture", u"Brush Texture", 2}};

// The headers' labels stand at the left, so their arrows go to the right.
constexpr int kArrowAtTheRight = 2;

using Setter = void (ZnBrushEditorController::*)(float);
// Maps a field to a controller member function. Since these setters share one signature, slider,
// arrow and edit input can all go through setValueFromRow(). A new field needs a case here, or its
// input is dropped.
Setter setterOf(ZnBrushValueField field)
{
    switch (field) {
    case ZnBrushValueField::MaxRadius:
        return &ZnBrushEditorController::setMaxRadius;
    case ZnBrushValueField::MinRadius:
        return &ZnBrushEditorController::setMinRadius;
    case ZnBrushValueField::RadiusJitter:
        return &ZnBrushEditorController::setRadiusJitter;
    case ZnBrushValueField::MaxOpacity:
        return &ZnBrushEditorController::setMaxOpacity;
    case ZnBrushValueField::MinOpacity:
        return &ZnBrushEditorController::setMinOpacity;
    case ZnBrushValueField::OpacityJitter:
        return &ZnBrushEditorController::setOpacityJitter;
    case ZnBrushValueField::Squish:
        return &ZnBrushEditorController::setSquish;
    case ZnBrushValueField::Angle:
        return &ZnBrushEditorController::setAngle;
    case ZnBrushValueField::RotationJitter:
        return &ZnBrushEditorController::setRotationJitter;
    case ZnBrushValueField::Spacing:
        return &ZnBrushEditorController::setSpacing;
    case ZnBrushValueField::SpacingNoise:
        return &ZnBrushEditorController::setSpacingNoise;
    case ZnBrushValueField::Wetness:
        return &ZnBrushEditorController::setWetness;
    case ZnBrushValueField::HueJitter:
        return &ZnBrushEditorController::setHueJitter;
    case ZnBrushValueField::SaturationJitter:
        return &ZnBrushEditorController::setSaturationJitter;
    case ZnBrushValueField::LightnessJitter:
        return &ZnBrushEditorController::setLightnessJitter;
    }
    // Reached only by a value without a case; setValueFromRow() tests for this null before
    // calling.
    return nullptr;
}

// Roundness and rotation change the stamp the texture picture shows.
bool changesTexturePicture(ZnBrushValueField field)
{
    return field == ZnBrushValueField::Squish || field == ZnBrushValueField::Angle;
}

// Gives the generic slider number 0 to 2 for a control id, or -1 when the id belongs to another
// control. Callers use the -1 to go on to the value rows.
int indexOf(const int (&ids)[3], int id)
{
    for (int i = 0; i < 3; ++i)
        if (ids[i] == id)
            return i;
    return -1;
}

int uiLanguageId()
{
    kyLocaleManager* locales = kyLocaleManager::instance();
    // Without a locale manager the labels are formed for 0x0409, US English.
    return locales ? int(locales->currentLanguage().languageId) : 0x0409;
}

RECT rectIn(HWND parent, HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    // A null source window means screen coordinates. The RECT is passed as two points, its top
    // left and bottom right corners, hence the count of 2.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Reads the range back from the slider, so it has to run after setSliderRange(). Old ticks are
// cleared first, or those of the former range would remain.
void setQuarterTicks(ZnWin32Dialog& page, int slider)
{
    int low = 0, high = 0;
    page.getSliderRange(slider, low, high);
    page.clearSliderTicks(slider, false);
    for (int tick : sliderTicks(low, high))
        page.setSliderTick(slider, tick);
}

}  // namespace

ZnWin32BrushEditorDialog::ZnWin32BrushEditorDialog(ZnBrushEditorController& controller) : m_controller(controller) {}

ZnWin32BrushEditorDialog::~ZnWin32BrushEditorDialog()
{
    // Members outlive the destructor's body, so they still exist while DestroyWindow() sends its
    // messages. The IsWindow() test covers a window that has already gone, for example together
    // with its owner.
    if (m_hwnd && IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
}

bool ZnWin32BrushEditorDialog::create(HWND parent)
{
    // The class must be registered before any template that uses it is instantiated, as Windows
    // cannot create a dialog holding a control of an unknown class. The pages are made as early as
    // onInitDialog().
    registerUpDownClass();
    return createModeless(MAKEINTRESOURCEW(kTemplate), parent);
}

ZnWin32Dialog* ZnWin32BrushEditorDialog::page(int templateId) const
{
    switch (templateId) {
    case kGenericPage:
        return m_pages[kGeneric].get();
    case kCustomPage:
        return m_pages[kCustom].get();
    case kSizePage:
        return m_pages[kSize].get();
    case kColorPage:
        return m_pages[kColor].get();
    case kAdvancedPage:
        return m_pages[kAdvanced].get();
    case kTexturePage:
        return m_pages[kTexture].get();
    default:
        return nullptr;
    }
}

// Dereferences without a test, so the row's page must exist. showValue() and setValueRange() check
// page() before they come here.
ZnWin32Dialog& ZnWin32BrushEditorDialog::pageOf(const ZnBrushValueRow& row) const { return *page(row.page); }

int ZnWin32BrushEditorDialog::onInitDialog()
{
    m_preview = std::make_unique<ZnWin32BrushPreview>();
    m_preview->attachToDialogItem(m_hwnd, kPreview);
    m_preview->redraw();
    m_iconImage = std::make_unique<ZnWin32MediaTypeImage>();
    m_iconImage->attachToDialogItem(m_hwnd, kIcon);

    // Listed in the order of PageSlot, since the loop index serves both as slot and as template
    // index.
    const int templates[kPageCount] = {kGenericPage, kCustomPage, kSizePage, kColorPage, kAdvancedPage, kTexturePage};
    for (int slot = 0; slot < kPageCount; ++slot) {
        m_pages[slot] = std::make_unique<ZnWin32Dialog>();
        // The generic and custom pages are children of the dialog; the later slots are children of
        // the custom page. kCustom must therefore stay ahead of them in PageSlot.
        ZnWin32Dialog* parentPage = slot < kSize ? static_cast<ZnWin32Dialog*>(this) : m_pages[kCustom].get();
        if (!m_pages[slot]->createChild(parentPage, MAKEINTRESOURCEW(templates[slot])))
            return 0;
        for (auto& arrows : attachUpDownArrows(m_pages[slot]->hwnd()))
            m_upDowns.push_back(std::move(arrows));
        // The two top pages start hidden until showPage() picks one. The nested pages start shown,
        // and stackAt() hides those whose section is closed.
        ShowWindow(m_pages[slot]->hwnd(), slot < kSize ? SW_HIDE : SW_SHOW);
    }

    ZnWin32Dialog& generic = *m_pages[kGeneric];
    m_clearmixImage = std::make_unique<ZnWin32TransparentBackgroundImage>();
    m_clearmixImage->attachToDialogItem(generic.hwnd(), kClearmixPicture);
    m_clearmixImage->load(IString(u"palette_clearmix.png"));
    // The geometry is measured once, while the template's items are still in place. Later layouts
    // compute from these numbers and not from current positions, so repeated calls cannot drift.
    const RECT g0 = rectIn(generic.hwnd(), generic.item(kMetaGroups[0]));
    const RECT g1 = rectIn(generic.hwnd(), generic.item(kMetaGroups[1]));
    const RECT clearmix = rectIn(generic.hwnd(), generic.item(kClearmixGroup));
    m_meta.groupHeight = g0.bottom - g0.top;
    m_meta.gap = g1.top - g0.bottom;
    m_meta.firstTop = clearmix.top;
    m_meta.clearmixBottom = clearmix.bottom;
    m_meta.clearmixHeight = clearmix.bottom - clearmix.top;
    for (int i = 0; i < 3; ++i) {
        const int ids[4] = {kMetaGroups[i], kMetaLabels[i], kMetaSliders[i], kMetaUpDowns[i]};
        const RECT group = rectIn(generic.hwnd(), generic.item(kMetaGroups[i]));
        for (int k = 0; k < 4; ++k) {
            const RECT r = rectIn(generic.hwnd(), generic.item(ids[k]));
            // Offsets are relative to the group's own top, which lets layoutMetaSliders() move a
            // group's four items as a block.
            m_meta.offsets[i][k] = r.top - group.top;
            m_meta.lefts[i][k] = r.left;
        }
    }

    m_texturePreview = std::make_unique<ZnWin32BrushPreview>();
    m_texturePreview->attachToDialogItem(m_pages[kTexture]->hwnd(), kTexturePicture);
    m_texturePreview->redrawTexture();
    m_pages[kTexture]->enableItem(kTextureType, false);
    // Runs after the pages and previews exist but before the section headers do. A
    // layoutCustomPages() call made during it would return at once, because m_sections[0] is still
    // null.
    m_controller.initControls();
    for (int i = 0; i < 4; ++i) {
        m_sections[i] = std::make_unique<ZnWinCollapseButton>(localizedText(IString(kSections[i].label)),
                                                              ZnWinCollapseButton::kToggle, kSections[i].initialState,
                                                              kArrowAtTheRight, false, IString(kSections[i].key));
        m_sections[i]->attachToDialogItem(m_pages[kCustom]->hwnd(), kSectionHeaders[i]);
    }
    restorePosition();
    return 1;
}

void ZnWin32BrushEditorDialog::onDestroy()
{
    // The items' objects leave the window map before their windows go.
    const ZnWin32Window* windows[] = {m_preview.get(),       m_texturePreview.get(), m_iconImage.get(),
                                      m_clearmixImage.get(), m_sections[0].get(),    m_sections[1].get(),
                                      m_sections[2].get(),   m_sections[3].get()};
    // Items that were never attached have no handle and are skipped. The handle must be read here,
    // before the objects are released below.
    for (const ZnWin32Window* window : windows)
        if (window && window->handle())
            ZnWin32Window::forgetHandle(window->handle());
    m_preview.reset();
    m_texturePreview.reset();
    m_iconImage.reset();
    m_clearmixImage.reset();
    for (auto& section : m_sections)
        section.reset();
    m_currentPage = nullptr;
}

// What the controller shows

void ZnWin32BrushEditorDialog::setBrushName(const IString& text) { setItemText(kName, text.c_str()); }

bool ZnWin32BrushEditorDialog::setIcon(const IString& path) { return m_iconImage && m_iconImage->load(path); }

// The second argument of showItem() hides the item when true, hence the negation here and in the
// layout code.
void ZnWin32BrushEditorDialog::setEditAvailable(bool on) { showItem(kEdit, !on); }

void ZnWin32BrushEditorDialog::redrawPreview()
{
    if (m_preview)
        m_preview->redraw();
}

// Redraws both pictures, the texture's own and the main preview.
void ZnWin32BrushEditorDialog::redrawTexture()
{
    if (m_texturePreview)
        m_texturePreview->redrawTexture();
    redrawPreview();
}

void ZnWin32BrushEditorDialog::setMetaSliderRange(int index, float min, float max, float step)
{
    if (index < 0 || index > 2 || !m_pages[kGeneric])
        return;
    // The scale comes first, because the positions below are computed with it.
    // setMetaSliderValue() and the input handlers use the same scale, so the range must be set
    // before a value is shown.
    m_metaScale[index] = ZnMetaSliderScale(step);
    ZnWin32Dialog& generic = *m_pages[kGeneric];
    generic.setSliderRange(kMetaSliders[index], m_metaScale[index].position(min), m_metaScale[index].position(max));
    setQuarterTicks(generic, kMetaSliders[index]);
}

void ZnWin32BrushEditorDialog::setMetaSliderValue(int index, float value)
{
    if (index < 0 || index > 2 || !m_pages[kGeneric])
        return;
    m_pages[kGeneric]->setSliderPos(kMetaSliders[index], m_metaScale[index].position(value));
}

void ZnWin32BrushEditorDialog::setMetaSliderLabel(int index, const IString& text)
{
    if (index < 0 || index > 2 || !m_pages[kGeneric])
        return;
    m_pages[kGeneric]->setItemText(kMetaLabels[index], withLanguagePercent(text, uiLanguageId()).c_str());
}

void ZnWin32BrushEditorDialog::setWetnessLabel(const IString& text)
{
    if (m_pages[kAdvanced])
        m_pages[kAdvanced]->setItemText(kWetnessLabel, withLanguagePercent(text, uiLanguageId()).c_str());
}

// Writes the value to the slider and to the edit field together. The slider holds a whole position
// scaled by perUnit, while the text is rounded to the row's number of places and uses the user's
// decimal separator.
void ZnWin32BrushEditorDialog::showValue(ZnBrushValueField field, float value)
{
    const ZnBrushValueRow& row = rowOf(field);
    if (!page(row.page))
        return;
    ZnWin32Dialog& onPage = pageOf(row);
    onPage.setSliderPos(row.slider, sliderPosition(value, row.perUnit));
    onPage.setItemText(row.edit, valueText(value, row.places, userDecimalSeparator()).c_str());
}

void ZnWin32BrushEditorDialog::setValueRange(ZnBrushValueField field, float min, float max)
{
    const ZnBrushValueRow& row = rowOf(field);
    if (!page(row.page))
        return;
    ZnWin32Dialog& onPage = pageOf(row);
    onPage.setSliderRange(row.slider, sliderPosition(min, row.perUnit), sliderPosition(max, row.perUnit));
    setQuarterTicks(onPage, row.slider);
}

// Changes only the enabled state. The row's label and the room it takes follow at the next
// layoutCustomPages(), through alignWetnessRow().
void ZnWin32BrushEditorDialog::enableWetness(bool on)
{
    const ZnBrushValueRow& row = rowOf(ZnBrushValueField::Wetness);
    if (ZnWin32Dialog* advanced = m_pages[kAdvanced].get()) {
        advanced->enableItem(row.slider, on);
        advanced->enableItem(row.edit, on);
        advanced->enableItem(row.upDown, on);
    }
}

void ZnWin32BrushEditorDialog::showProfileIndex(int index)
{
    // CB_SETCURSEL sends no CBN_SELCHANGE, so showing an index does not come back through
    // onCommand() as a user's choice. An index of -1 clears the selection.
    if (m_pages[kTexture])
        SendMessageW(m_pages[kTexture]->item(kProfile), CB_SETCURSEL, WPARAM(index), 0);
}

void ZnWin32BrushEditorDialog::showRotateToStroke(bool on)
{
    if (m_pages[kTexture])
        m_pages[kTexture]->setItemChecked(kRotateToStroke, on);
}

void ZnWin32BrushEditorDialog::showTextureType(const IString& type)
{
    if (!m_pages[kTexture])
        return;
    // Relies on the list's order: entry 1 is the texture type, and any other name selects entry 0.
    // Case is ignored.
    const bool texture = IString(u"texture").compareNoCase(type) == 0;
    SendMessageW(m_pages[kTexture]->item(kTextureType), CB_SETCURSEL, texture ? 1 : 0, 0);
}

void ZnWin32BrushEditorDialog::setCaptureOn(bool on)
{
    if (!m_pages[kTexture])
        return;
    m_pages[kTexture]->setItemChecked(kCapture, on);
    // The type list can be used only while capture is checked; onCommand() keeps the same rule
    // when the user clicks.
    m_pages[kTexture]->enableItem(kTextureType, on);
}

// The check box itself is the state. The dialog keeps no copy, so setCaptureOn() and a user's
// click are seen alike.
bool ZnWin32BrushEditorDialog::isCaptureOn() { return m_pages[kTexture] && m_pages[kTexture]->isItemChecked(kCapture); }

void ZnWin32BrushEditorDialog::showClearmixMode(bool on)
{
    if (m_pages[kGeneric])
        m_pages[kGeneric]->setItemChecked(kClearmixCheck, on);
}

void ZnWin32BrushEditorDialog::addProfileName(const IString& text)
{
    if (m_pages[kTexture])
        SendMessageW(m_pages[kTexture]->item(kProfile), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ZnWin32BrushEditorDialog::addTextureTypeName(const IString& text)
{
    if (!m_pages[kTexture])
        return;
    HWND list = m_pages[kTexture]->item(kTextureType);
    // Starting at -1 searches the whole list. A name already present is not added again, which
    // keeps the indexes stable when the call is repeated.
    if (SendMessageW(list, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str())) == CB_ERR)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ZnWin32BrushEditorDialog::removeTextureTypeName(const IString& text)
{
    if (!m_pages[kTexture])
        return;
    HWND list = m_pages[kTexture]->item(kTextureType);
    const LRESULT found = SendMessageW(list, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
    if (found != CB_ERR)
        SendMessageW(list, CB_DELETESTRING, WPARAM(found), 0);
}

int ZnWin32BrushEditorDialog::textureTypeIndex()
{
    if (!m_pages[kTexture])
        return -1;
    // CB_GETCURSEL gives -1 when nothing is selected, the same answer as for a missing page.
    return int(SendMessageW(m_pages[kTexture]->item(kTextureType), CB_GETCURSEL, 0, 0));
}

// Layout

int ZnWin32BrushEditorDialog::heightOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

// Keeps the dialog's top left corner and width. A page growing from 200 to 260 gives a dy of 60:
// the window gets 60 taller and the bottom buttons move down by 60. A negative dy shrinks it.
void ZnWin32BrushEditorDialog::changeHeight(int dy)
{
    if (dy == 0)
        return;
    RECT rect{};
    GetWindowRect(m_hwnd, &rect);
    SetWindowPos(m_hwnd, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    offsetItems(4, kBottomRow, 0, dy, true);
}

void ZnWin32BrushEditorDialog::showPage(ZnWin32Dialog* next)
{
    if (!next || next == m_currentPage)
        return;
    // The first page takes the place of the kPagePlace item; each later one takes the place of the
    // page it replaces.
    HWND old = m_currentPage ? m_currentPage->hwnd() : item(kPagePlace);
    const RECT place = rectIn(m_hwnd, old);
    moveItemTo(next->hwnd(), place.left, place.top, false);
    if (m_currentPage)
        ShowWindow(old, SW_HIDE);
    ShowWindow(next->hwnd(), SW_SHOW);
    // Compares the new page with the place measured before the swap, so the new page must already
    // have its final height when showPage() is called.
    const int dy = heightOf(next->hwnd()) - (place.bottom - place.top);
    m_currentPage = next;
    changeHeight(dy);
    // Export is offered only while the custom page is shown.
    showItem(kExport, next != m_pages[kCustom].get());
}

// Stacks the first count generic groups, below the clearmix group when the nib is a marlo one and
// in its place otherwise. With group height 40, gap 5 and a clearmix group from 10 to 50, two
// groups start at 55 and give a page height of 55 + 80 + 5 - 10 = 130. Without marlo they start at
// 10 and give 85.
void ZnWin32BrushEditorDialog::layoutMetaSliders(int count)
{
    ZnWin32Dialog* generic = m_pages[kGeneric].get();
    if (!generic)
        return;
    count = std::clamp(count, 0, 3);
    const bool marlo = m_controller.isMarloNib();
    // The members start as 3 and true, which stand for the template's own arrangement, so a first
    // call with these values moves nothing and only shows the page.
    if (count == m_metaCount && marlo == m_metaMarlo) {
        showPage(generic);
        return;
    }
    const int first = marlo ? m_meta.clearmixBottom + m_meta.gap : m_meta.firstTop;
    for (int i = 0; i < 3; ++i) {
        const int ids[4] = {kMetaGroups[i], kMetaLabels[i], kMetaSliders[i], kMetaUpDowns[i]};
        const int top = first + i * (m_meta.groupHeight + m_meta.gap);
        for (int k = 0; k < 4; ++k) {
            generic->moveItemTo(generic->item(ids[k]), m_meta.lefts[i][k], top + m_meta.offsets[i][k], false);
            generic->showItem(ids[k], i >= count);
        }
    }
    for (int id : {int(kClearmixGroup), int(kClearmixCheck), int(kClearmixPicture)})
        generic->showItem(id, !marlo);
    // The page ends below its last shown group (or the clearmix group).
    int height = count > 0 ? first + count * m_meta.groupHeight + (count - 1) * m_meta.gap - m_meta.firstTop : 0;
    // With no sliders the formula above gives 0, although the clearmix group is still shown and
    // needs its own height.
    if (count == 0 && marlo)
        height = m_meta.clearmixHeight;
    const int before = heightOf(generic->hwnd());
    RECT rect{};
    GetWindowRect(generic->hwnd(), &rect);
    SetWindowPos(generic->hwnd(), nullptr, 0, 0, rect.right - rect.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A page already on show would make showPage() return early, so the dialog is resized
    // directly. Otherwise showPage() measures the page, which has its new height by now.
    if (m_currentPage == generic)
        changeHeight(height - before);
    else
        showPage(generic);
    m_metaCount = count;
    m_metaMarlo = marlo;
}

// A hidden window takes no room, so y comes back unchanged. A header 20 high at y 0 gives 21, and
// an open page 100 high below it then gives 122.
int ZnWin32BrushEditorDialog::stackAt(ZnWin32Dialog& onPage, HWND window, int y, bool shown)
{
    if (!window)
        return y;
    if (!shown) {
        ShowWindow(window, SW_HIDE);
        return y;
    }
    onPage.moveItemTo(window, 0, y, false);
    // Only a window that becomes visible is shown and repainted. IsWindowVisible() is also false
    // while the parent page is hidden, so on a first layout this applies to every stacked window.
    if (!IsWindowVisible(window)) {
        ShowWindow(window, SW_SHOW);
        InvalidateRect(window, nullptr, TRUE);
    }
    return y + heightOf(window) + 1;
}

// Hides or shows the wetness label to match the slider's enabled state, and changes the heights of
// the group and the page. With a label 13 high and arrows 20 high both change by 2 * 13 + 20 = 46.
void ZnWin32BrushEditorDialog::alignWetnessRow()
{
    ZnWin32Dialog& advanced = *m_pages[kAdvanced];
    const ZnBrushValueRow& row = rowOf(ZnBrushValueField::Wetness);
    const bool enabled = IsWindowEnabled(advanced.item(row.slider)) != FALSE;
    // The change is relative to the current height, so it may be applied only when the state
    // flips; repeating it would add the same amount again.
    if (enabled == m_wetnessRowShown)
        return;
    advanced.showItem(kWetnessLabel, !enabled);
    const int delta =
        (2 * heightOf(advanced.item(kWetnessLabel)) + heightOf(advanced.item(row.upDown))) * (enabled ? 1 : -1);
    for (HWND window : {advanced.item(kWetnessGroup), advanced.hwnd()}) {
        RECT rect{};
        GetWindowRect(window, &rect);
        SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, std::max<int>(0, rect.bottom - rect.top + delta),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_wetnessRowShown = enabled;
}

// Restacks the whole custom page from the top, reading each header's arrow for whether its section
// is open. It can be called after any change, as positions are computed afresh. The colour section
// disappears with its header when m_colorSectionShown is false, even if it was open.
void ZnWin32BrushEditorDialog::layoutCustomPages()
{
    ZnWin32Dialog* custom = m_pages[kCustom].get();
    if (!custom || !m_sections[0])
        return;
    auto expanded = [this](int i) { return m_sections[i]->isArrowUp(); };
    int y = 0;
    y = stackAt(*custom, m_sections[0]->handle(), y, true);
    y = stackAt(*custom, m_pages[kSize]->hwnd(), y, expanded(0));
    y = stackAt(*custom, m_sections[1]->handle(), y, m_colorSectionShown);
    y = stackAt(*custom, m_pages[kColor]->hwnd(), y, m_colorSectionShown && expanded(1));
    // Must come before the advanced page is stacked, since it changes the height that stackAt()
    // adds to y.
    alignWetnessRow();
    y = stackAt(*custom, m_sections[2]->handle(), y, true);
    y = stackAt(*custom, m_pages[kAdvanced]->hwnd(), y, expanded(2));
    y = stackAt(*custom, m_sections[3]->handle(), y, true);
    y = stackAt(*custom, m_pages[kTexture]->hwnd(), y, expanded(3));
    const int before = heightOf(custom->hwnd());
    RECT rect{};
    GetWindowRect(custom->hwnd(), &rect);
    SetWindowPos(custom->hwnd(), nullptr, 0, 0, rect.right - rect.left, y, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_currentPage == custom)
        changeHeight(y - before);
    else
        showPage(custom);
}

void ZnWin32BrushEditorDialog::restorePosition()
{
    int x = 0, y = 0;
    ZnModelessDialogManager::instance().brushEditorPosition(x, y);
    RECT now{};
    GetWindowRect(m_hwnd, &now);
    const int width = now.right - now.left, height = now.bottom - now.top;
    const RECT proposed{x, y, x + width, y + height};
    // The stored position is tested with the window's present size, so a place on a monitor no
    // longer connected is given up.
    if (!isTitleBarOnScreen(&proposed)) {
        RECT client{};
        HWND owner = parent();
        if (owner) {
            GetClientRect(owner, &client);
            // The fallback works in screen coordinates, so the owner's client area is converted.
            // Without an owner the rectangle stays all zero.
            MapWindowPoints(owner, nullptr, reinterpret_cast<POINT*>(&client), 2);
        }
        const bool* leftHanded = kyUserPreferenceBool::registerOrGet(IString(u"Left Handed"), false);
        fallbackEditorPosition(client.left, client.top, client.right, width, *leftHanded, x, y);
    }
    SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Notifications

void ZnWin32BrushEditorDialog::setValueFromRow(const ZnBrushValueRow& row, float value)
{
    if (Setter setter = setterOf(row.field))
        (m_controller.*setter)(value);
    if (changesTexturePicture(row.field) && m_texturePreview)
        m_texturePreview->redrawTexture();
}

float ZnWin32BrushEditorDialog::editValue(const ZnBrushValueRow& row)
{
    return parseValueText(pageOf(row).getItemText(row.edit, 64), userDecimalSeparator());
}

int ZnWin32BrushEditorDialog::onHScroll(int code, int, HWND control)
{
    if (!control)
        return 0;
    const int id = GetDlgCtrlID(control);
    // The position is asked of the control because WM_HSCROLL carries one only for the thumb
    // codes, not for arrow keys or clicks in the channel.
    const int position = int(SendMessageW(control, TBM_GETPOS, 0, 0));
    // False is passed while the thumb is being dragged and true for the other codes. It has to be
    // set before redrawPreview() below.
    if (m_preview)
        m_preview->setTracking(code != TB_THUMBTRACK);
    const int generic = indexOf(kMetaSliders, id);
    if (generic >= 0) {
        m_controller.setParameter(generic, m_metaScale[generic].value(position), false);
    } else if (const ZnBrushValueRow* row = rowOfSlider(id)) {
        setValueFromRow(*row, sliderValue(position, row->perUnit));
    } else {
        return 0;
    }
    redrawPreview();
    return 1;
}

bool ZnWin32BrushEditorDialog::onNotify(NMHDR* header, LRESULT& result)
{
    if (!header || int(header->code) != kUpDownDeltaPos)
        return false;
    // The cast is valid only after the code test above, as other notifications carry other
    // structures.
    const int delta = reinterpret_cast<ZnUpDownNotify*>(header)->delta;
    const int id = int(header->idFrom);
    const int generic = indexOf(kMetaUpDowns, id);
    if (generic >= 0) {
        const int position = m_pages[kGeneric]->getSliderPos(kMetaSliders[generic]);
        m_controller.setParameter(generic, m_metaScale[generic].value(position - delta), false);
    } else if (const ZnBrushValueRow* row = rowOfUpDown(id)) {
        // Steps from the text in the edit field and not from the slider's whole position. The
        // delta is subtracted, so with a step of 0.01 a delta of -1 turns 0.50 into 0.51.
        setValueFromRow(*row, editValue(*row) - float(delta) * row->step);
    } else {
        return false;
    }
    redrawPreview();
    result = 0;
    return true;
}

// Answers true, after telling the user, when capture is on; the caller must then leave its action
// undone. Save, Cancel, Reset, Export and closing all ask here first.
bool ZnWin32BrushEditorDialog::refuseWhileCapturing(int kind)
{
    if (!isCaptureOn())
        return false;
    ZnBrushEditorController::showCaptureBusyMessage(kind);
    return true;
}

void ZnWin32BrushEditorDialog::close() { ZnBrushEditorController::hideInstance(); }

int ZnWin32BrushEditorDialog::onCommand(int notification, int controlId)
{
    // Typed values are taken over when the field loses focus, not at each keystroke, so a
    // half-typed number never reaches the controller.
    if (notification == EN_KILLFOCUS) {
        const ZnBrushValueRow* row = rowOfEdit(controlId);
        if (!row)
            return 0;
        setValueFromRow(*row, editValue(*row));
        redrawPreview();
        return 1;
    }
    ZnWin32Dialog* texture = m_pages[kTexture].get();
    switch (controlId) {
    case kProfile:
        if (notification != CBN_SELCHANGE)
            return 0;
        m_controller.setProfileIndex(int(SendMessageW(texture->item(kProfile), CB_GETCURSEL, 0, 0)));
        redrawTexture();
        return 1;
    case kCancel:
        if (!refuseWhileCapturing(kCaptureBusyClosing)) {
            m_controller.cancel();
            close();
        }
        return 1;
    case kSave:
        if (!refuseWhileCapturing(kCaptureBusyClosing)) {
            m_controller.save();
            close();
        }
        return 1;
    case kEdit:
        m_controller.personalize();
        return 1;
    case kCapture:
    case kTextureType:
        // A list sends other notifications too, such as opening and closing; only a changed
        // selection counts.
        if (controlId == kTextureType && notification != CBN_SELCHANGE)
            return 0;
        if (isCaptureOn()) {
            // Mode 0 means off, so list entries are shifted by one: entry 0 gives mode 1 and entry
            // 1 gives mode 2.
            m_controller.setCaptureMode(textureTypeIndex() + 1);
            texture->enableItem(kTextureType, true);
        } else {
            m_controller.setCaptureMode(0);
            texture->enableItem(kTextureType, false);
        }
        return 1;
    case kReset:
        if (!refuseWhileCapturing(kCaptureBusyReset))
            m_controller.reset();
        return 1;
    case kRotateToStroke:
        m_controller.setRotateToStroke(texture->isItemChecked(kRotateToStroke));
        redrawPreview();
        return 1;
    case kExport:
        if (!refuseWhileCapturing(kCaptureBusyExport))
            runExportDialog();
        return 1;
    case kClearmixCheck:
        m_controller.setClearmixMode(m_pages[kGeneric]->isItemChecked(kClearmixCheck));
        redrawPreview();
        return 1;
    default:
        return 0;
    }
}

// Hides the editor without calling the controller's cancel() or save(), unlike the two buttons.
int ZnWin32BrushEditorDialog::onClose()
{
    if (!refuseWhileCapturing(kCaptureBusyClosing))
        close();
    return 1;
}

void ZnWin32BrushEditorDialog::onMove(int, int)
{
    RECT rect{};
    // Stores the position that restorePosition() reads back. Moves made by the program are stored
    // as well as the user's.
    if (windowRect(rect))
        ZnModelessDialogManager::instance().setBrushEditorPosition(rect.left, rect.top);
}

bool ZnWin32BrushEditorDialog::onAppMessage10(WPARAM, LPARAM code)
{
    if (code != ZnWinCollapseButton::kToggled)
        return false;
    // Which header was toggled does not matter, because the layout reads all the arrows again.
    layoutCustomPages();
    return true;
}

void ZnWin32BrushEditorDialog::runExportDialog()
{
    bool replaced = false;
    const IString name = cleanExportName(getItemText(kName, 1024), replaced);
    if (replaced)
        showMessageBox(exportNameReplacedText(), IString(), 0, 0, kyAnswerOK, IString());
    ZnCustomBrushManager& folders = ZnBrushEditorController::textureManager();
    kyWinFileDialog files(m_hwnd);
    files.setFilter(localizedText(IString(u"ZIP Files (*.zip)|*.zip|XML Files (*.xml)|*.xml||")));
    files.setDefaultExtension(IString(u"zip"));
    files.setFileName(name);
    files.setInitialFolder(folders.customBrushesFolder());
    bool chosen = false;
    {
        // The inner scope limits the disabling to the time the file dialog runs; the destructor
        // ends it before the export starts.
        ZnModelessDialogsDisabled disabled;
        chosen = files.run(false);
    }
    if (!chosen)
        return;
    const IString path = files.fileName();
    // Only a successful export changes the remembered folder, which is the next export's starting
    // folder. A cancelled dialog or a failed export leaves it as it was.
    if (m_controller.exportBrushTo(path))
        folders.setCustomBrushesFolder(
            IString(std::filesystem::path(path.asUTF8()).parent_path().string().c_str(), kyString::UTF8Encoding));
}
