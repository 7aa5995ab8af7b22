#pragma once
// The page set-up and print dialogs. Print offers the print server's
// printers (the default first) and "Print to File (PDF)", which asks for
// the file next, and the copies; it answers the chosen printer's context
// with PD_RETURNDC. Page set-up shows the paper of the chosen printer and
// offers the four margins in inches (thousandths of an inch in the record)
// or millimetres (hundredths), never inside the unprintable edge. The
// chosen printer travels in the DEVNAMES handle, so the next dialog starts
// from it; the DEVMODE handle passes through unchanged.

#include "platform/w32/core/types.h"

#include <functional>
#include <string>
#include <vector>

namespace w32 {

constexpr DWORD PSD_MINMARGINS = 0x00000001;
constexpr DWORD PSD_MARGINS = 0x00000002;
constexpr DWORD PSD_INTHOUSANDTHSOFINCHES = 0x00000004;
constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008;

struct PAGESETUPDLGW {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    DWORD Flags;
    POINT ptPaperSize;
    RECT rtMinMargin;
    RECT rtMargin;
    HINSTANCE hInstance;
    LPARAM lCustData;
    void* lpfnPageSetupHook;
    void* lpfnPagePaintHook;
    LPCWSTR lpPageSetupTemplateName;
    HGLOBAL hPageSetupTemplate;
};

constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

struct PRINTDLGW {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    void* lpfnPrintHook;
    void* lpfnSetupHook;
    LPCWSTR lpPrintTemplateName;
    LPCWSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};

// Offsets in characters from the block's start to NUL-ended names.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};

// The printer entry that writes a PDF file.
constexpr const char16_t* kPrintToFileName = u"Print to File (PDF)";

// TRUE after OK; the record then holds the choice (and the paper's size).
BOOL PageSetupDlgW(PAGESETUPDLGW* setup);
BOOL PrintDlgW(PRINTDLGW* print);

namespace detail {

// What a print dialog offers, and what a user (or a test) answers; margins
// in the units of the record's flags.
struct PrintDialogQuestion {
    bool pageSetup = false;
    RECT margins{};
    RECT minimumMargins{};
    WORD copies = 1;
    // The printers offered and the one selected at first; page set-up:
    // the printer whose paper it shows.
    std::vector<std::u16string> printers;
    std::size_t selected = 0;
};
struct PrintDialogAnswer {
    bool ok = false;
    RECT margins{};
    WORD copies = 1;
    std::u16string printer;  // empty: the one selected first
    std::u16string file;     // the file "Print to File (PDF)" writes; empty: the spool folder
};
// Answers every page set-up and print dialog from now on; null shows them.
void setPrintDialogAnswerer(std::function<PrintDialogAnswer(const PrintDialogQuestion&)> answerer);

// The ids of the shown dialogs' controls.
constexpr int kMarginLeftId = 1155;
constexpr int kMarginTopId = 1156;
constexpr int kMarginRightId = 1157;
constexpr int kMarginBottomId = 1158;
constexpr int kCopiesId = 1154;
constexpr int kPrinterListId = 1139;

// The names a DEVNAMES block holds: the driver and the device.
std::u16string devNamesDriver(HGLOBAL devNames);
std::u16string devNamesDevice(HGLOBAL devNames);

}  // namespace detail
}  // namespace w32
