#pragma once
// The format name of a file, from its extension without regard to case:
// "TIFF", "JPEG", "PSD", "QMP", "GIF", "PNG", "BMP", "IFF", "WAC", "WPI",
// "GLD"; empty for a missing or unknown extension.
#include "foundation/files/filename.h"

#include <string>

std::string imageFileType(const kyOS::Filename& path);

// "." and the format name in lower case: the extension an IO must list to
// handle the format.
kyString::IString formatExtension(const std::string& formatName);
