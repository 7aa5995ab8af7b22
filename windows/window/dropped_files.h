#pragma once
// The paths of a file drop as UTF-8 file names, each at its full length.

#include "platform/w32/window/drop_files.h"

#include <string>
#include <vector>

std::vector<std::string> droppedFilePaths(w32::HDROP drop);
