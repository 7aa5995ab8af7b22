/*
 * Declares the progress bar's message numbers and the PBRANGE structure that PBM_GETRANGE fills
 * with both limits when lParam points to one.
 */
#pragma once
// Progress bars ("msctls_progress32").

#include "platform/w32/core/types.h"

namespace w32 {

constexpr UINT PBM_SETRANGE = 0x0401;
constexpr UINT PBM_SETPOS = 0x0402;
constexpr UINT PBM_DELTAPOS = 0x0403;
constexpr UINT PBM_SETSTEP = 0x0404;
constexpr UINT PBM_STEPIT = 0x0405;
constexpr UINT PBM_SETRANGE32 = 0x0406;
constexpr UINT PBM_GETRANGE = 0x0407;
constexpr UINT PBM_GETPOS = 0x0408;

struct PBRANGE {
    int iLow;
    int iHigh;
};

}  // namespace w32
