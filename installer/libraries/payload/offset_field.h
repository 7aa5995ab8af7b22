#pragma once
// The offset field: 48 bytes of a program's initialised data that begin with
// the text "__iNtErNaLoFfSeT:" and a decimal number. The package writer
// rewrites the number in the copy of a program that it puts in front of a
// package, so that the program, running from the package file, knows where its
// trailer is even when something was appended after it.

namespace payload {

constexpr int kOffsetFieldBytes = 48;

// This program's own offset text.
const char* ownOffsetText();
// The number after the text's last ':'; 0 when there is none.
long ownTrailerOffset();

}  // namespace payload
