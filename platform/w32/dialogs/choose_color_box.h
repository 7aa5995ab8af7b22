#pragma once
// The colour chooser's own dialog, modal over the chooser's owner.

#include "platform/w32/dialogs/choose_color.h"

namespace w32::detail {

// Runs it from the caller's colour and custom colours; true with the chosen
// colour in rgbResult, false when cancelled.
bool runColourChooser(CHOOSECOLORW& choose);

}  // namespace w32::detail
