#include "platform/w32/dialogs/print_dialogs.h"

#include "platform/w32/controls/edit.h"
#include "platform/w32/controls/list_controls.h"
#include "platform/w32/core/process.h"
#include "platform/w32/dialogs/dialog_builder.h"
#include "platform/w32/dialogs/file_dialogs.h"
#include "platform/w32/dialogs/message_box.h"
#include "platform/w32/gdi/print_destinations.h"
#include "platform/w32/gdi/printer.h"
#include "platform/w32/gdi/printer_page.h"
#include "platform/w32/input/message_queue.h"

#include "foundation/strings/text_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
int minimumMargin(Unit unit, const detail::PrinterPage& sheet)
{
    const int dots = std::max(sheet.offsetX, sheet.offsetY);
    return (dots * unit.perInch() + sheet.dotsPerInch - 1) / sheet.dotsPerInch;
}

std::u16string utf16(const std::string& text)
{
    const unsigned needed = kyString::utf8ToWide(text.c_str(), -1, nullptr, 0, false, nullptr);
    std::u16string out(needed, u'\0');
    kyString::utf8ToWide(text.c_str(), -1, &out[0], needed, false, nullptr);
    while (!out.empty() && out.back() == u'\0')
        out.pop_back();
    return out;
}

std::string utf8(const std::u16string& text)
{
    const unsigned needed = kyString::wideToUTF8(text.c_str(), -1, nullptr, 0, nullptr);
    std::string out(needed, '\0');
    kyString::wideToUTF8(text.c_str(), -1, &out[0], needed, nullptr);
    while (!out.empty() && out.back() == '\0')
        out.pop_back();
    return out;
}

// One entry of the printer list: a print server's printer or the file writer.
struct PrinterEntry {
    std::u16string name;
    bool toFile = false;
};

// The server's printers, the default first, then the file writer; the
// entry the DEVNAMES block names is the selected one.
std::vector<PrinterEntry> printerEntries(HGLOBAL devNames, std::size_t* selected)
{
    std::vector<PrinterEntry> entries;
    for (const detail::PrintDestination& printer : detail::systemPrinters())
        entries.push_back(PrinterEntry{utf16(printer.name), false});
    entries.push_back(PrinterEntry{kPrintToFileName, true});
    *selected = 0;
    const std::u16string device = detail::devNamesDevice(devNames);
    const bool toFile = detail::devNamesDriver(devNames) != kPrintServerDriver;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!device.empty() && entries[i].name == device && entries[i].toFile == toFile)
            *selected = i;
    return entries;
}

// A DEVNAMES block naming the entry; null when memory runs out.
HGLOBAL newDevNames(const PrinterEntry& entry)
{
    const std::u16string driver = entry.toFile ? u"" : kPrintServerDriver;
    const std::size_t header = sizeof(DEVNAMES) / sizeof(char16_t);
    const std::size_t units = header + driver.size() + 1 + entry.name.size() + 1 + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, units * sizeof(char16_t));
    auto* memory = block ? static_cast<char16_t*>(GlobalLock(block)) : nullptr;
    if (!memory) {
        if (block)
            GlobalFree(block);
        return nullptr;
    }
    DEVNAMES names{};
    names.wDriverOffset = static_cast<WORD>(header);
    names.wDeviceOffset = static_cast<WORD>(header + driver.size() + 1);
    names.wOutputOffset = static_cast<WORD>(names.wDeviceOffset + entry.name.size() + 1);
    std::memcpy(memory, &names, sizeof names);
    std::copy(driver.begin(), driver.end(), memory + names.wDriverOffset);
    std::copy(entry.name.begin(), entry.name.end(), memory + names.wDeviceOffset);
    GlobalUnlock(block);
    return block;
}

// The chosen entry's DEVNAMES in place of the old one.
void replaceDevNames(HGLOBAL* devNames, const PrinterEntry& entry)
{
    if (HGLOBAL chosen = newDevNames(entry)) {
        if (*devNames)
            GlobalFree(*devNames);
        *devNames = chosen;
    }
}

// The sheet of the printer a DEVNAMES block names.
detail::PrinterPage sheetOf(HGLOBAL devNames)
{
    const std::u16string device = detail::devNamesDevice(devNames);
    if (device.empty() || detail::devNamesDriver(devNames) != kPrintServerDriver)
        return detail::localePaperPage();
    return detail::printerPageOf(utf8(device));
}

// "A4 (210 x 297 mm)", "Letter (216 x 279 mm)", else the size alone.
std::u16string paperText(const detail::PrinterPage& sheet)
{
    const long width = std::lround(sheet.paperWidth / 100.0);
    const long height = std::lround(sheet.paperHeight / 100.0);
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " mm";
    std::string text = size;
    if (width == 210 && height == 297)
        text = "A4 (" + size + ")";
    else if (width == 216 && height == 279)
        text = "Letter (" + size + ")";
    return utf16("Paper: " + text);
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

detail::DialogTemplate setupTemplate(Unit unit, const std::u16string& paper)
{
    detail::DialogTemplate t = dialogFrame(u"Page Setup", RECT{0, 0, 200, 110});
    t.items.push_back(detail::dialogItem(u"STATIC", kLabel, 0, RECT{7, 7, 193, 17}, paper.c_str()));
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

// Print: the printer and the copies.
struct PrintRun {
    std::vector<PrinterEntry> printers;
    std::size_t chosen = 0;
    WORD copies = 1;
    HINSTANCE instance = nullptr;
    std::u16string file;  // the file writer's
};

std::u16string askPrintFile(HWND owner, HINSTANCE instance);

INT_PTR printProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        auto* run = reinterpret_cast<PrintRun*>(lParam);
        for (const PrinterEntry& entry : run->printers)
            SendDlgItemMessageW(dialog, detail::kPrinterListId, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(entry.name.c_str()));
        SendDlgItemMessageW(dialog, detail::kPrinterListId, CB_SETCURSEL, run->chosen, 0);
        SetDlgItemInt(dialog, detail::kCopiesId, run->copies, FALSE);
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
    auto* run = reinterpret_cast<PrintRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
    BOOL read = FALSE;
    const UINT copies = GetDlgItemInt(dialog, detail::kCopiesId, &read, FALSE);
    if (!read || copies < 1 || copies > kMaxCopies) {
        MessageBoxW(dialog, u"Enter a number of copies from 1 to 9999.", u"Print", MB_OK | MB_ICONWARNING);
        return TRUE;
    }
    const LRESULT chosen = SendDlgItemMessageW(dialog, detail::kPrinterListId, CB_GETCURSEL, 0, 0);
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < run->printers.size())
        run->chosen = static_cast<std::size_t>(chosen);
    run->copies = static_cast<WORD>(copies);
    // The file is asked over this dialog, which stays until it is answered;
    // cancelling that question cancels the print.
    if (run->printers[run->chosen].toFile) {
        run->file = askPrintFile(dialog, run->instance);
        if (run->file.empty()) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
    }
    EndDialog(dialog, IDOK);
    return TRUE;
}

detail::DialogTemplate printTemplate()
{
    detail::DialogTemplate t = dialogFrame(u"Print", RECT{0, 0, 220, 74});
    t.items.push_back(detail::dialogItem(u"STATIC", kLabel, 0, RECT{7, 9, 70, 19}, u"&Printer:"));
    t.items.push_back(detail::dialogItem(u"COMBOBOX", detail::kPrinterListId,
                                         CBS_DROPDOWNLIST | WS_TABSTOP, RECT{72, 7, 213, 19}));
    t.items.push_back(detail::dialogItem(u"STATIC", kLabel, 0, RECT{7, 29, 70, 39}, u"Number of &copies:"));
    t.items.push_back(
        detail::dialogItem(u"EDIT", detail::kCopiesId, ES_NUMBER | WS_BORDER | WS_TABSTOP, RECT{72, 27, 110, 39}));
    std::rotate(t.items.begin(), t.items.begin() + 2, t.items.end());
    return t;
}

// The file "Print to File (PDF)" writes, asked with the save dialog; empty
// when cancelled.
std::u16string askPrintFile(HWND owner, HINSTANCE instance)
{
    // Room for any path the system allows.
    constexpr DWORD kNameUnits = 4096;
    std::u16string name(kNameUnits, u'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = instance;
    ofn.lpstrFilter = u"PDF Files (*.pdf)\0*.pdf\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = &name[0];
    ofn.nMaxFile = kNameUnits;
    ofn.lpstrTitle = u"Print to File";
    ofn.lpstrDefExt = u"pdf";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetSaveFileNameW(&ofn))
        return std::u16string();
    name.resize(std::char_traits<char16_t>::length(name.c_str()));
    return name;
}

std::u16string devNamesPart(HGLOBAL devNames, bool device)
{
    const auto* memory = devNames ? static_cast<const char16_t*>(GlobalLock(devNames)) : nullptr;
    if (!memory)
        return std::u16string();
    DEVNAMES names{};
    std::memcpy(&names, memory, sizeof names);
    std::u16string text(memory + (device ? names.wDeviceOffset : names.wDriverOffset));
    GlobalUnlock(devNames);
    return text;
}

}  // namespace

std::u16string detail::devNamesDriver(HGLOBAL devNames) { return devNamesPart(devNames, false); }

std::u16string detail::devNamesDevice(HGLOBAL devNames) { return devNamesPart(devNames, true); }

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
    const detail::PrinterPage sheet = sheetOf(setup->hDevNames);
    const int least = minimumMargin(unit, sheet);
    SetupRun run;
    run.unit = unit;
    run.question.pageSetup = true;
    const std::u16string device = detail::devNamesDevice(setup->hDevNames);
    run.question.printers = {device.empty() ? std::u16string(kPrintToFileName) : device};
    run.question.minimumMargins = RECT{least, least, least, least};
    const int inch = unit.perInch();
    run.question.margins = (setup->Flags & PSD_MARGINS) ? setup->rtMargin : RECT{inch, inch, inch, inch};
    if (const auto answer = answerer()) {
        const detail::PrintDialogAnswer a = answer(run.question);
        if (!a.ok)
            return FALSE;
        run.chosen = a.margins;
    } else if (detail::runModalDialog(setup->hInstance, setupTemplate(unit, paperText(sheet)), setup->hwndOwner,
                                      setupProcedure, reinterpret_cast<LPARAM>(&run)) != IDOK)
        return FALSE;
    // No margin reaches into the edge the printer cannot print.
    for (int i = 0; i < 4; ++i)
        *side(run.chosen, i) = std::max<LONG>(*side(run.chosen, i), least);
    setup->rtMargin = run.chosen;
    setup->rtMinMargin = run.question.minimumMargins;
    auto inUnits = [&](int hundredthsMm) {
        return static_cast<LONG>(std::lround(hundredthsMm * unit.perInch() / 2540.0));
    };
    setup->ptPaperSize = POINT{inUnits(sheet.paperWidth), inUnits(sheet.paperHeight)};
    return TRUE;
}

BOOL PrintDlgW(PRINTDLGW* print)
{
    if (!print)
        return FALSE;
    PrintRun run;
    run.printers = printerEntries(print->hDevNames, &run.chosen);
    run.copies = print->nCopies ? print->nCopies : 1;
    run.instance = print->hInstance;
    std::u16string file;
    const auto answer = answerer();
    if (answer) {
        detail::PrintDialogQuestion q;
        q.copies = run.copies;
        for (const PrinterEntry& entry : run.printers)
            q.printers.push_back(entry.name);
        q.selected = run.chosen;
        const detail::PrintDialogAnswer a = answer(q);
        if (!a.ok)
            return FALSE;
        run.copies = a.copies ? a.copies : 1;
        for (std::size_t i = 0; i < run.printers.size(); ++i)
            if (run.printers[i].name == a.printer)
                run.chosen = i;
        file = a.file;
    } else if (detail::runModalDialog(print->hInstance, printTemplate(), print->hwndOwner, printProcedure,
                                      reinterpret_cast<LPARAM>(&run)) != IDOK) {
        return FALSE;
    }
    const PrinterEntry& chosen = run.printers[run.chosen];
    // An answerer that names no file has the pages go to the spool folder.
    if (!answer)
        file = run.file;
    replaceDevNames(&print->hDevNames, chosen);
    print->nCopies = run.copies;
    print->hDC = nullptr;
    if (print->Flags & PD_RETURNDC) {
        print->hDC = chosen.toFile
                         ? CreateDCW(nullptr, chosen.name.c_str(), file.empty() ? nullptr : file.c_str(), nullptr)
                         : CreateDCW(kPrintServerDriver, chosen.name.c_str(), nullptr, nullptr);
        if (print->hDC)
            detail::setPrinterCopies(print->hDC, run.copies);
    }
    return TRUE;
}

}  // namespace w32
