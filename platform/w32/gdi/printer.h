#pragma once
// The printer: a context that draws a page of fixed size (A4 at 300 dots an
// inch, a small unprintable margin) and writes each document as a PDF file,
// to the document's output file when it names one, else to a new file in
// the spool folder (QM_W32_SPOOL, else the temporary folder). Pages are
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

}  // namespace w32
