#pragma once
// A float with six decimals, as printf's "%f" prints it in the "C"
// convention, worked out in integers: the general conversion to decimal
// costs several times as much, and a preferences file holds hundreds of
// such numbers.

// Writes the text into [at, end) and returns where it ends; null, with
// nothing promised of [at, end), for a value it does not take (infinite,
// not a number, or of magnitude 2^40 or more) or too little room.
char* writeSixDecimals(float value, char* at, char* end);
