/*
 * Runs the modal text dialog and carries formats both ways between the rich edit control and the
 * controls around it. At the start the control gets the text object's runs, or the default style
 * for an empty text, and the lists show the last run's font and size. Button, list and swatch
 * commands then format the selection, while selection changes set the lists and buttons from the
 * format read back. OK replaces the dialog's text object with one built from the control and
 * stores its last run as the new defaults; editText then passes the reference on to its caller.
 */
#include "dialogs/text_layers/edit_text_layer_dialog.h"

#include "dialogs/text_layers/edit_text_layer_controller.h"
#include "platform/w32/dialogs/choose_color.h"
#include "platform/w32/w32.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr w32::WORD kSelectionEndOk = 9;  // CBN_SELENDOK
constexpr int kMinimumWidth = 438, kMinimumHeight = 314;

// Custom colours of the chooser, kept from one opening to the next.
w32::COLORREF customColors[16] = {};

// Sixteen bytes are enough for a 32-bit value: "-2147483648" takes 11 characters and the
// terminator.
kyString::IString numberText(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return kyString::IString(text, kyString::UTF8Encoding);
}

// The reported length leaves out the terminator that CB_GETLBTEXT writes, so the buffer is one
// unit longer and is cut back afterwards. An index without an item reports a negative length and
// gives an empty string.
std::u16string comboItemText(w32::HWND combo, int index)
{
    const auto length = int(w32::SendMessageW(combo, w32::CB_GETLBTEXTLEN, w32::WPARAM(index), 0));
    if (length < 0)
        return std::u16string();
    std::u16string text(std::size_t(length) + 1, u'\0');
    w32::SendMessageW(combo, w32::CB_GETLBTEXT, w32::WPARAM(index), reinterpret_cast<w32::LPARAM>(&text[0]));
    text.resize(std::size_t(length));
    return text;
}

// Folds A to Z and leaves other letters as they are, so accented capitals match themselves alone.
char16_t folded(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

bool startsWithIgnoringCase(const std::u16string& text, const std::u16string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (folded(text[i]) != folded(prefix[i]))
            return false;
    return true;
}

// The first item that begins with the text, ignoring case; -1 for none.
int findItemStartingWith(w32::HWND combo, const std::u16string& prefix)
{
    const auto count = int(w32::SendMessageW(combo, w32::CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (startsWithIgnoringCase(comboItemText(combo, i), prefix))
            return i;
    return -1;
}

// Equal length and a matching prefix together mean equality apart from case: "Arial" does not find
// "Arial Black", which the prefix search would accept.
int findItemExactly(w32::HWND combo, const std::u16string& text)
{
    const auto count = int(w32::SendMessageW(combo, w32::CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const std::u16string item = comboItemText(combo, i);
        if (item.size() == text.size() && startsWithIgnoringCase(item, text))
            return i;
    }
    return -1;
}

std::u16string wideOf(const kyString::IString& text) { return std::u16string(text.c_str(), text.length()); }

// The cast is unchecked, so it holds only while instance() yields the derived controller.
ZnWinEditTextLayerController& controller()
{
    return static_cast<ZnWinEditTextLayerController&>(ZnEditTextLayerController::instance());
}

}  // namespace

TextRunStyle defaultRunStyle()
{
    ZnEditTextLayerController& c = ZnEditTextLayerController::instance();
    // The copy keeps the UTF-8 bytes alive until makeTextRunStyle has read them; the string
    // returned by fontFamily() is a temporary.
    const std::string family = c.fontFamily().asUTF8();
    return makeTextRunStyle(family.c_str(), c.fontSize(), c.color(), c.isBold(), c.isItalic(), c.isUnderlined(),
                            c.isStruckOut(), 0);
}

ZnWinEditTextLayerDialog::ZnWinEditTextLayerDialog(paintcore::LayerTextObj* text) : m_text(text)
{
    if (!m_text)
        m_text = new paintcore::LayerTextObj();
    // Taken for a passed and a new object alike, so that one Unref in acceptText or the destructor
    // balances it.
    m_text->Ref();
}

ZnWinEditTextLayerDialog::~ZnWinEditTextLayerDialog()
{
    // The pointer can be null here, after an OK whose RTF gave no text object.
    if (m_text)
        m_text->Unref();
    releaseGdiObjects();
}

// The handles are cleared after deletion, so a second call finds nothing left to delete.
void ZnWinEditTextLayerDialog::releaseGdiObjects()
{
    for (w32::HFONT& font : m_buttonFonts) {
        if (font)
            w32::DeleteObject(font);
        font = nullptr;
    }
    if (m_swatchBrush)
        w32::DeleteObject(m_swatchBrush);
    m_swatchBrush = nullptr;
}

bool ZnWinEditTextLayerDialog::showModal(w32::HWND owner)
{
    return runModal(w32::MAKEINTRESOURCEW(kTemplate), owner) == w32::IDOK;
}

int ZnWinEditTextLayerDialog::onInitDialog()
{
    w32::HWND edit = item(kRichEdit);
    // A rich edit control reports EN_SELCHANGE only when its event mask asks for it; without this
    // the lists and buttons would not follow the caret.
    w32::SendMessageW(edit, w32::EM_SETEVENTMASK, 0, w32::LPARAM(w32::ENM_SELCHANGE));
    // The manager's constructor installs the RTF codec, so it has to exist before loadTextObj
    // streams RTF into the control.
    m_richEdit = std::make_unique<ZnWinRichEditControlManager>(edit);
    const int runs = m_text->GetRunCount();
    if (runs > 0)
        m_richEdit->loadTextObj(*m_text);
    else
        m_richEdit->applyStyle(defaultRunStyle());

    // The font list, at the last run's font or the default family.
    w32::HWND fonts = item(kFontList);
    for (const kyString::IString& name : controller().installedFontFamilies())
        w32::SendMessageW(fonts, w32::CB_ADDSTRING, 0, reinterpret_cast<w32::LPARAM>(name.c_str()));
    const TextRunStyle* last = runs > 0 ? m_text->GetRunStyle(runs - 1) : nullptr;
    kyString::IString family =
        last ? kyString::IString(last->fontName, kyString::UTF8Encoding) : controller().fontFamily();
    // A name that begins no list item is tried again as the installed family the controller
    // resolves it to. If that fails too, found stays -1 and CB_SETCURSEL clears the choice.
    int found = findItemStartingWith(fonts, wideOf(family));
    if (found < 0)
        found = findItemStartingWith(fonts, wideOf(controller().resolveFontFamily(family)));
    w32::SendMessageW(fonts, w32::CB_SETCURSEL, w32::WPARAM(found), 0);

    // The size list.
    w32::HWND sizes = item(kSizeList);
    for (int size : controller().fontSizes())
        w32::SendMessageW(sizes, w32::CB_ADDSTRING, 0, reinterpret_cast<w32::LPARAM>(numberText(size).c_str()));
    // The fraction is dropped, so 12.5 looks for "12". The prefix search takes the first hit, and
    // "14" is found before "144" because the shorter number comes first in the list.
    const int size = int(last ? last->fontSize : controller().fontSize());
    w32::SendMessageW(sizes, w32::CB_SETCURSEL, w32::WPARAM(findItemStartingWith(sizes, wideOf(numberText(size)))), 0);

    // The swatch.
    if (last)
        m_color = w32::COLORREF(int(last->color.r * 255.0f) & 0xFF) |
                  w32::COLORREF(int(last->color.g * 255.0f) & 0xFF) << 8 |
                  w32::COLORREF(int(last->color.b * 255.0f) & 0xFF) << 16;
    // The colour value has red in its low byte: r 1, g 0.5, b 0 gives 255, 127 and 0, which is
    // 0x007FFF.
    fillSwatch(m_color);

    // The effect buttons show their effect in their own caption.
    w32::LOGFONTW gui = {};
    w32::GetObjectW(w32::GetStockObject(w32::DEFAULT_GUI_FONT), sizeof gui, &gui);
    const int buttons[4] = {kBoldButton, kItalicButton, kUnderlineButton, kStrikeOutButton};
    const char16_t* captions[4] = {u"B", u"I", u"U", u"S"};
    for (int i = 0; i < 4; ++i) {
        // Starts from a fresh copy for each button, so the bold weight of the first does not carry
        // over to the next three.
        w32::LOGFONTW font = gui;
        if (i == 0)
            font.lfWeight = w32::FW_BOLD;
        font.lfItalic = i == 1;
        font.lfUnderline = i == 2;
        font.lfStrikeOut = i == 3;
        // WM_SETFONT does not hand over ownership, so the font is kept in the member and deleted
        // with the dialog.
        m_buttonFonts[i] = w32::CreateFontIndirectW(&font);
        w32::SendMessageW(item(buttons[i]), w32::WM_SETFONT, reinterpret_cast<w32::WPARAM>(m_buttonFonts[i]), 1);
        setItemText(buttons[i], captions[i]);
    }

    showEffects(m_richEdit->selectionFormat());

    // The starting client size, from which onSize works out how far the items have to move.
    w32::RECT client = {};
    w32::GetClientRect(m_hwnd, &client);
    m_clientWidth = client.right - client.left;
    m_clientHeight = client.bottom - client.top;
    return 1;
}

int ZnWinEditTextLayerDialog::onCommand(int notification, int controlId)
{
    switch (controlId) {
    case kBoldButton:
    case kItalicButton:
    case kUnderlineButton:
    case kStrikeOutButton: {
        // The button ids follow the order of the effect bits: underline is 1023 - 1021 = 2, and 1
        // << 2 is 4, kUnderline. Renumbering the controls would break this and showEffects.
        const w32::DWORD effect = w32::DWORD(1) << (controlId - kBoldButton);
        if (m_richEdit) {
            m_richEdit->toggleEffect(effect);
            showEffects(m_richEdit->selectionFormat());
        }
        // Returns the focus to the text, so that typing goes on with the new format.
        w32::SetFocus(item(kRichEdit));
        return 1;
    }
    case kSwatch:
        chooseColor();
        return 1;
    case kFontList:
    case kSizeList:
        // Other notifications of the lists, such as opening or moving through the items, must not
        // format the text; a completed choice does.
        if (notification != kSelectionEndOk)
            return 0;
        applyFontSelection();
        w32::SetFocus(item(kRichEdit));
        return 1;
    case w32::IDOK:
        // Replaces m_text while the control still holds its content, before showModal returns to
        // editText.
        acceptText();
        w32::EndDialog(m_hwnd, w32::IDOK);
        return 1;
    case w32::IDCANCEL:
        w32::EndDialog(m_hwnd, w32::IDCANCEL);
        return 1;
    default:
        return 0;
    }
}

// Swaps the old text object for one made from the control. Scale, angle and position are not part
// of the control's content, so they are read from the old object before its reference is dropped
// and then set on the new one.
void ZnWinEditTextLayerDialog::acceptText()
{
    float scale[2] = {1, 1}, position[2] = {0, 0};
    float angle = 0;
    if (m_text) {
        m_text->GetScale(&scale[0], &scale[1]);
        angle = m_text->GetAngle();
        m_text->GetPosition(&position[0], &position[1]);
        m_text->Unref();
    }
    // The reference that comes with the new object becomes the dialog's own, so no Ref follows.
    // Null is kept, and text() then returns null.
    m_text = m_richEdit ? m_richEdit->makeTextObj() : nullptr;
    if (!m_text)
        return;
    m_text->SetScale(scale[0], scale[1]);
    m_text->SetAngle(angle);
    m_text->SetPosition(position);
    // An emptied text has no last run to learn from and leaves the defaults unchanged.
    const int runs = m_text->GetRunCount();
    if (runs == 0)
        return;
    // All seven defaults follow the last run, as new texts read all seven.
    const TextRunStyle& last = *m_text->GetRunStyle(runs - 1);
    ZnEditTextLayerController& c = controller();
    c.setFontFamily(kyString::IString(last.fontName, kyString::UTF8Encoding));
    c.setFontSize(last.fontSize);
    c.setBold(runBold(last));
    c.setItalic(runItalic(last));
    c.setUnderlined(runUnderline(last));
    c.setStruckOut(runStrikeOut(last));
    c.setColor(last.color.r, last.color.g, last.color.b, last.color.a);
}

// A list without a choice yields an empty name or 0 points, both of which the manager ignores. A
// selection of mixed fonts thus keeps them when just a size is picked.
void ZnWinEditTextLayerDialog::applyFontSelection()
{
    if (!m_richEdit)
        return;
    w32::HWND fonts = item(kFontList), sizes = item(kSizeList);
    const auto font = int(w32::SendMessageW(fonts, w32::CB_GETCURSEL, 0, 0));
    const std::u16string face = font >= 0 ? comboItemText(fonts, font).substr(0, 255) : std::u16string();
    const auto size = int(w32::SendMessageW(sizes, w32::CB_GETCURSEL, 0, 0));
    const int points = size >= 0 ? std::atoi(kyString::IString(comboItemText(sizes, size).c_str()).asUTF8()) : 0;
    m_richEdit->setFontFace(kyString::IString(face.c_str()));
    m_richEdit->setFontSize(points);
    m_richEdit->setColor(m_color);
}

void ZnWinEditTextLayerDialog::chooseColor()
{
    w32::CHOOSECOLORW choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = m_hwnd;
    // CC_RGBINIT makes the chooser open at this colour, a middle grey, rather than at the swatch's
    // current one.
    choose.rgbResult = 0x808080;
    choose.lpCustColors = customColors;
    choose.Flags = w32::CC_RGBINIT;
    if (!w32::ChooseColorW(&choose))
        return;
    // Has to come before setColor, which reads the m_color that this call updates. Cancelling
    // returned earlier and changes neither.
    fillSwatch(choose.rgbResult);
    if (m_richEdit)
        m_richEdit->setColor(m_color);
}

// Paints the swatch at once and keeps the brush, because onCtlColor hands it out for later
// repaints. The previous brush is deleted first, so one exists at a time.
void ZnWinEditTextLayerDialog::fillSwatch(w32::COLORREF color)
{
    m_color = color;
    if (m_swatchBrush)
        w32::DeleteObject(m_swatchBrush);
    m_swatchBrush = w32::CreateSolidBrush(color);
    w32::HWND swatch = item(kSwatch);
    w32::RECT rect = {};
    w32::GetClientRect(swatch, &rect);
    w32::HDC dc = w32::GetDC(swatch);
    w32::FillRect(dc, &rect, m_swatchBrush);
    w32::ReleaseDC(swatch, dc);
}

void ZnWinEditTextLayerDialog::showEffects(const w32::CHARFORMATW& format)
{
    // A button stays pushed in while its effect covers the whole selection.
    for (int id = kBoldButton; id <= kStrikeOutButton; ++id) {
        const w32::DWORD effect = w32::DWORD(1) << (id - kBoldButton);
        const bool whole = ZnWinRichEditControlManager::coversSelection(format, effect);
        // BM_SETSTATE changes the pushed look without a click, so this does not come back through
        // onCommand as a toggle.
        w32::SendMessageW(item(id), w32::BM_SETSTATE, whole ? 1 : 0, 0);
    }
}

bool ZnWinEditTextLayerDialog::onNotify(w32::NMHDR* header, w32::LRESULT& result)
{
    if (header && header->code == w32::EN_SELCHANGE && int(header->idFrom) == kRichEdit && m_richEdit) {
        const w32::CHARFORMATW format = m_richEdit->selectionFormat();
        w32::HWND fonts = item(kFontList), sizes = item(kSizeList);
        int font = -1;
        // The control reports a complete face name, so the match is exact: "DejaVu Sans" must not
        // select "DejaVu Sans Mono".
        if (format.dwMask & w32::CFM_FACE)
            font = findItemExactly(fonts, std::u16string(format.szFaceName));
        // Setting the choice by message sends no selection notification, so the text is not
        // formatted again. Mixed faces pass -1 and clear the list.
        w32::SendMessageW(fonts, w32::CB_SETCURSEL, w32::WPARAM(font), 0);
        if (format.dwMask & w32::CFM_SIZE) {
            // Heights are in twentieths of a point: 720 / 20 looks for "36". A uniform size that
            // is not offered leaves the list as it was, while mixed sizes clear it.
            const int size = findItemStartingWith(sizes, wideOf(numberText(format.yHeight / 20)));
            if (size >= 0)
                w32::SendMessageW(sizes, w32::CB_SETCURSEL, w32::WPARAM(size), 0);
        } else {
            w32::SendMessageW(sizes, w32::CB_SETCURSEL, w32::WPARAM(-1), 0);
        }
        showEffects(format);
    }
    return ZnWin32Dialog::onNotify(header, result);
}

w32::INT_PTR ZnWinEditTextLayerDialog::onCtlColor(w32::HDC dc, w32::HWND control, int kind)
{
    if (control == item(kSwatch)) {
        // The swatch may ask for its colour before fillSwatch has first run, so the brush is made
        // on demand.
        if (!m_swatchBrush)
            m_swatchBrush = w32::CreateSolidBrush(m_color);
        return reinterpret_cast<w32::INT_PTR>(m_swatchBrush);
    }
    return ZnWin32Dialog::onCtlColor(dc, control, kind);
}

void ZnWinEditTextLayerDialog::onGetMinMaxInfo(void* minMaxInfo)
{
    auto* info = static_cast<w32::MINMAXINFO*>(minMaxInfo);
    info->ptMinTrackSize.x = kMinimumWidth;
    info->ptMinTrackSize.y = kMinimumHeight;
    // Two thirds of the screen, multiplied before dividing to keep the integer result exact: 1920
    // * 2 / 3 is 1280.
    info->ptMaxTrackSize.x = w32::GetSystemMetrics(w32::SM_CXSCREEN) * 2 / 3;
    info->ptMaxTrackSize.y = w32::GetSystemMetrics(w32::SM_CYSCREEN) * 2 / 3;
}

void ZnWinEditTextLayerDialog::onSize(int width, int height)
{
    // Works with the change since the last size: growing from 600 to 650 gives dx 50, which shifts
    // OK and Cancel by 50 and widens the text by 50 while its top left corner stays.
    const int dx = width - m_clientWidth, dy = height - m_clientHeight;
    const int buttons[2] = {w32::IDOK, w32::IDCANCEL};
    offsetItems(2, buttons, dx, dy, false);
    w32::RECT rect = {};
    if (itemRect(item(kRichEdit), rect)) {
        rect.right += dx;
        rect.bottom += dy;
        moveItemRect(item(kRichEdit), rect, false);
    }
    // Without storing the new size the next change would be counted from the old one and applied
    // twice.
    m_clientWidth = width;
    m_clientHeight = height;
    w32::InvalidateRect(m_hwnd, nullptr, 1);
}

bool ZnWinEditTextLayerController::editText(paintcore::LayerTextObj*& text)
{
    // The rich edit library; the classes stay registered.
    if (!w32::LoadLibraryW(u"Riched20.dll") && !w32::LoadLibraryW(u"Riched32.dll"))
        return false;
    // The dialog holds its own reference, so the caller's object lives on through a cancel. The
    // rich edit library must be loaded by now, as the dialog's template needs its window class.
    ZnWinEditTextLayerDialog dialog(text);
    const bool accepted = dialog.showModal(nullptr);
    // Set after OK and Cancel alike.
    setTextBoxSize(500.0f, 500.0f);
    if (accepted) {
        // The caller's reference is added before the dialog's destructor drops its own. The old
        // object is released after that, and text can be null although true is returned.
        paintcore::LayerTextObj* edited = dialog.text();
        if (edited)
            edited->Ref();
        if (text)
            text->Unref();
        text = edited;
    }
    return accepted;
}
