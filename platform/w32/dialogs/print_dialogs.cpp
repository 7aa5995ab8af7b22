#include "platform/w32/dialogs/print_dialogs.h"

#include "platform/w32/controls/edit.h"
#include "platform/w32/dialogs/dialog_builder.h"
#include "platform/w32/dialogs/message_box.h"
#include "platform/w32/gdi/printer.h"
#include "platform/w32/gdi/printer_page.h"
#include "platform/w32/input/message_queue.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace w32 {
namespace {

std::mutex g_mutex;
std::function<detail::PrintDialogAnswer(const detail::PrintDialogQuestion&)> g_answerer;

constexpr WORD kLabel = 0xFFFF;
constexpr int kMaxCopies = 9999;

// The record's unit: thousandths of an inch or hundredths of a millimetre.
struct Unit {
    bool metric = false;
    int perInch() const { return metric ? 2540 : 1000; }
    // Decimals shown: inches to the thousandth, millimetres to the hundredth.
    int decimals() const { return metric ? 2 : 3; }
};

Unit unitOf(DWORD flags) { return Unit{(flags & PSD_INHUNDREDTHSOFMILLIMETERS) != 0}; }

// The printer's unprintable edge, rounded up so a margin is never inside it.
int minimumMargin(Unit unit)
{
    const int dots = detail::kPrinterPage.offsetX;
    return (dots * unit.perInch() + detail::kPrinterPage.dotsPerInch - 1) / detail::kPrinterPage.dotsPerInch;
}

std::u16string formatFixed(int value, int decimals)
{
    int scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    std::string fraction = std::to_string(value % scale);
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    // Trailing zeros go, down to two decimals.
    while (fraction.size() > 2 && fraction.back() == '0')
        fraction.pop_back();
    const std::string text = std::to_string(value / scale) + "." + fraction;
    return std::u16string(text.begin(), text.end());
}

// Digits with one '.' or ',' and at most `decimals` after it; no locale.
bool parseFixed(const std::u16string& text, int decimals, int* value)
{
    long long whole = 0;
    int after = -1;
    bool digits = false;
    for (char16_t c : text) {
        if (c == u' ')
            continue;
        if ((c == u'.' || c == u',') && after < 0) {
            after = 0;
            continue;
        }
        if (c < u'0' || c > u'9' || after >= decimals || whole > 100000000)
            return false;
        whole = whole * 10 + (c - u'0');
        digits = true;
        if (after >= 0)
            ++after;
    }
    for (int i = std::max(after, 0); i < decimals; ++i)
        whole *= 10;
    *value = static_cast<int>(whole);
    return digits;
}

std::function<detail::PrintDialogAnswer(const detail::PrintDialogQuestion&)> answerer()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_answerer;
}

// A modal frame with OK and Cancel in its bottom right corner.
detail::DialogTemplate dialogFrame(const char16_t* caption, RECT units)
{
    detail::DialogTemplate t = detail::modalDialogFrame(caption, units);
    const int y = units.bottom - 21;
    t.items.push_back(detail::dialogButton(IDOK, u"OK", RECT{units.right - 114, y, units.right - 64, y + 14}, true));
    t.items.push_back(detail::dialogButton(IDCANCEL, u"Cancel", RECT{units.right - 57, y, units.right - 7, y + 14}));
    return t;
}

// Page set-up: the margins, in the record's unit.
struct SetupRun {
    detail::PrintDialogQuestion question;
    Unit unit;
    RECT chosen{};
};

const int kMarginIds[4] = {detail::kMarginLeftId, detail::kMarginTopId, detail::kMarginRightId,
                           detail::kMarginBottomId};

LONG* side(RECT& r, int i) { return i == 0 ? &r.left : i == 1 ? &r.top : i == 2 ? &r.right : &r.bottom; }

INT_PTR setupProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        auto* run = reinterpret_cast<SetupRun*>(lParam);
        for (int i = 0; i < 4; ++i)
            SetDlgItemTextW(dialog, kMarginIds[i],
                            formatFixed(*side(run->question.margins, i), run->unit.decimals()).c_str());
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    auto* run = reinterpret_cast<SetupRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    if (LOWORD(wParam) != IDOK)
        return FALSE;
    for (int i = 0; i < 4; ++i) {
        int value = 0;
        if (!parseFixed(detail::dialogItemText(dialog, kMarginIds[i]), run->unit.decimals(), &value)) {
            MessageBoxW(dialog, u"Enter a number for each margin.", u"Page Setup", MB_OK | MB_ICONWARNING);
            SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kMarginIds[i])), TRUE);
            return TRUE;
        }
        *side(run->chosen, i) = value;
    }
    EndDialog(dialog, IDOK);
    return TRUE;
}

detail::DialogTemplate setupTemplate(Unit unit)
{
    detail::DialogTemplate t = dialogFrame(u"Page Setup", RECT{0, 0, 200, 110});
    t.items.push_back(detail::dialogItem(u"STATIC", kLabel, 0, RECT{7, 7, 193, 17}, u"Paper: A4 (210 x 297 mm)"));
    t.items.push_back(detail::dialogItem(u"BUTTON", kLabel, BS_GROUPBOX, RECT{7, 22, 193, 78},
                                         unit.metric ? u"Margins (millimetres)" : u"Margins (inches)"));
    const char16_t* labels[4] = {u"&Left:", u"&Top:", u"&Right:", u"&Bottom:"};
    for (int i = 0; i < 4; ++i) {
        const int x = i % 2 ? 102 : 14, y = 36 + (i / 2) * 20;
        t.items.push_back(detail::dialogItem(u"STATIC", kLabel, 0, RECT{x, y + 2, x + 32, y + 12}, labels[i]));
        t.items.push_back(detail::dialogItem(u"EDIT", kMarginIds[i], ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
                                             RECT{x + 34, y, x + 80, y + 12}));
    }
    // The buttons come last in the tab order.
    std::rotate(t.items.begin(), t.items.begin() + 2, t.items.end());
    return t;
}

// Print: the copies.
INT_PTR printProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetDlgItemInt(dialog, detail::kCopiesId, *reinterpret_cast<WORD*>(lParam), FALSE);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    if (LOWORD(wParam) != IDOK)
        return FALSE;
    BOOL read = FALSE;
    const UINT copies = GetDlgItemInt(dialog, detail::kCopiesId, &read, FALSE);
    if (!read || copies < 1 || copies > kMaxCopies) {
        MessageBoxW(dialog, u"Enter a number of copies from 1 to 9999.", u"Print", MB_OK | MB_ICONWARNING);
        return TRUE;
    }
    *reinterpret_cast<WORD*>(GetWindowLongPtrW(dialog, DWLP_USER)) = static_cast<WORD>(copies);
    EndDialog(dialog, IDOK);
    return TRUE;
}

detail::DialogTemplate printTemplate()
{
    detail::DialogTemplate t = dialogFrame(u"Print", RECT{0, 0, 200, 74});
    t.items.push_back(detail::dialogItem(u"STATIC", kLabel, 0, RECT{7, 9, 60, 19}, u"Printer:"));
    t.items.push_back(detail::dialogItem(u"STATIC", kLabel, 0, RECT{62, 9, 193, 19}, u"PDF"));
    t.items.push_back(detail::dialogItem(u"STATIC", kLabel, 0, RECT{7, 29, 60, 39}, u"Number of &copies:"));
    t.items.push_back(
        detail::dialogItem(u"EDIT", detail::kCopiesId, ES_NUMBER | WS_BORDER | WS_TABSTOP, RECT{62, 27, 100, 39}));
    std::rotate(t.items.begin(), t.items.begin() + 2, t.items.end());
    return t;
}

}  // namespace

void detail::setPrintDialogAnswerer(std::function<PrintDialogAnswer(const PrintDialogQuestion&)> answerer)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_answerer = std::move(answerer);
}

BOOL PageSetupDlgW(PAGESETUPDLGW* setup)
{
    if (!setup)
        return FALSE;
    if (!(setup->Flags & (PSD_INTHOUSANDTHSOFINCHES | PSD_INHUNDREDTHSOFMILLIMETERS)))
        setup->Flags |= PSD_INTHOUSANDTHSOFINCHES;
    const Unit unit = unitOf(setup->Flags);
    const int least = minimumMargin(unit);
    SetupRun run;
    run.unit = unit;
    run.question.pageSetup = true;
    run.question.minimumMargins = RECT{least, least, least, least};
    const int inch = unit.perInch();
    run.question.margins = (setup->Flags & PSD_MARGINS) ? setup->rtMargin : RECT{inch, inch, inch, inch};
    if (const auto answer = answerer()) {
        const detail::PrintDialogAnswer a = answer(run.question);
        if (!a.ok)
            return FALSE;
        run.chosen = a.margins;
    } else if (detail::runModalDialog(setup->hInstance, setupTemplate(unit), setup->hwndOwner, setupProcedure,
                                      reinterpret_cast<LPARAM>(&run)) != IDOK)
        return FALSE;
    // No margin reaches into the edge the printer cannot print.
    for (int i = 0; i < 4; ++i)
        *side(run.chosen, i) = std::max<LONG>(*side(run.chosen, i), least);
    setup->rtMargin = run.chosen;
    setup->rtMinMargin = run.question.minimumMargins;
    setup->ptPaperSize = unit.metric ? POINT{21000, 29700} : POINT{8268, 11693};
    return TRUE;
}

BOOL PrintDlgW(PRINTDLGW* print)
{
    if (!print)
        return FALSE;
    WORD copies = print->nCopies ? print->nCopies : 1;
    if (const auto answer = answerer()) {
        detail::PrintDialogQuestion q;
        q.copies = copies;
        const detail::PrintDialogAnswer a = answer(q);
        if (!a.ok)
            return FALSE;
        copies = a.copies ? a.copies : 1;
    } else if (detail::runModalDialog(print->hInstance, printTemplate(), print->hwndOwner, printProcedure,
                                      reinterpret_cast<LPARAM>(&copies)) != IDOK)
        return FALSE;
    print->nCopies = copies;
    print->hDC = (print->Flags & PD_RETURNDC) ? CreateDCW(nullptr, u"PDF", nullptr, nullptr) : nullptr;
    return TRUE;
}

}  // namespace w32
