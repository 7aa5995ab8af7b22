#pragma once
// The printer: a context that draws a page and writes each document as a
// PDF file. With the driver "winspool" the device is a printer of the print
// server: the page is that printer's, and the finished document goes to it
// as a job (EndDoc fails when it cannot). Any other device is the PDF file
// writer: the page is the locale's paper at 300 dots an inch, and the file
// is the context's output, else the document's, else a new file in the
// spool folder (QM_W32_SPOOL, else the temporary folder). Pages are
// printed whole; QM_W32_PRINTER_BANDS set to a count makes the printer ask
// for that many bands a page through NEXTBAND.

#include "platform/w32/gdi/gdi_types.h"

namespace w32 {

struct DOCINFOW {
    int cbSize;
    LPCWSTR lpszDocName;
    LPCWSTR lpszOutput;
    LPCWSTR lpszDatatype;
    DWORD fwType;
};

constexpr int NEXTBAND = 3;
constexpr int QUERYESCSUPPORT = 8;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;

constexpr const char16_t* kPrintServerDriver = u"winspool";

// A printer context for any device but "DISPLAY"; null for the display.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* mode);
// A positive job number, or 0 when the file cannot be made.
int StartDocW(HDC hdc, const DOCINFOW* info);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
// QUERYESCSUPPORT (input: the escape asked about) and NEXTBAND (output:
// the next band's RECT, empty after the last one).
int Escape(HDC hdc, int escape, int inputSize, const void* input, void* output);

namespace detail {
// The copies each page is printed in; 1 at first.
void setPrinterCopies(HDC hdc, int copies);
}  // namespace detail

}  // namespace w32
