#pragma once
// The page set-up and print dialogs over the one printer there is, the PDF
// printer (A4). Page set-up offers the four margins in inches (thousandths
// of an inch in the record) or millimetres (hundredths), never inside the
// unprintable edge; print offers the copies and answers the printer's
// context with PD_RETURNDC. The printer handles (DEVMODE, DEVNAMES) pass
// through unchanged.

#include "platform/w32/core/types.h"

#include <functional>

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
};
struct PrintDialogAnswer {
    bool ok = false;
    RECT margins{};
    WORD copies = 1;
};
// Answers every page set-up and print dialog from now on; null shows them.
void setPrintDialogAnswerer(std::function<PrintDialogAnswer(const PrintDialogQuestion&)> answerer);

// The ids of the shown dialogs' controls.
constexpr int kMarginLeftId = 1155;
constexpr int kMarginTopId = 1156;
constexpr int kMarginRightId = 1157;
constexpr int kMarginBottomId = 1158;
constexpr int kCopiesId = 1154;

}  // namespace detail
}  // namespace w32
