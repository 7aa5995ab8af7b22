#pragma once
// The private tags of layered TIFF files and the process-wide libtiff set-up
// (tag extender, warning and error handler), installed once.
#include <tiffio.h>

#include <cstdarg>

constexpr ttag_t kTagLayerMetadata = 50784;        // ASCII: composite or layer metadata text
constexpr ttag_t kTagXmlMetadata = 50785;          // ASCII: XML text of the stack or a layer
constexpr ttag_t kTagBinaryMetadata = 50786;       // BYTE, counted: a text layer's text-object block
constexpr ttag_t kTagLayerAdditionalData = 50787;  // ASCII: a layer's additional-data text

// The tag extender: merges the four private tags into a new directory's
// field table. It does not chain to an earlier extender.
void registerTags(TIFF* tiff);

// libtiff's warning and error handler: the module and the message, as one
// line of the log's "Paint" channel (the program's output is not the place
// for a library's complaints about a file).
void TiffMessageHandler(const char* module, const char* format, va_list arguments);

// Installs the extender and both handlers for the rest of the run; later
// calls do nothing.
void installTiffSetup();
