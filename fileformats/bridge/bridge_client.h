#pragma once
// The painting program's side of the codec bridge: each call writes a
// request, runs the bridge program once, waits (bounded) for it, checks the
// answer and removes the temporary files it made.

#include "fileformats/bridge/bridge_record.h"

#include <cstdint>
#include <string>

class ilImage;

struct BridgeClientSettings {
    // The bridge program; empty means "QuillmarchBridge" in the running
    // program's folder.
    std::string program;
    // A bridge still running after this long (program clock) is killed
    // with its process group and the request fails.
    std::int64_t timeoutMilliseconds = 120000;
};

// The process-wide settings, read at each call.
BridgeClientSettings& bridgeClientSettings();

// Limits on any image an answer may describe.
constexpr std::int64_t kBridgeMaxSide = 30000;
constexpr std::int64_t kBridgeMaxPixels = 40960000;
// Both sides at least 1 and within the limits above.
bool bridgeSizeWithinLimits(std::int64_t width, std::int64_t height);

std::string GetBridgePath();

// True when the bridge ran and its response was read (and, for saves,
// echoes the request's width, height and channels).
bool RunBridge(const BridgeRecord& request, BridgeRecord& response);

bool BridgeGetSize(const std::u16string& imagePath, int& width, int& height);

// A paged image of the decoded picture (paint-core words, premultiplied,
// bottom row first) or null. When a header is given it goes with the request and comes back
// with the decoded resolution in dots per inch. The format name is not used.
ilImage* BridgeOpenFromFile(const std::u16string& imagePath, const std::u16string& formatName,
                            BridgeImageHeader* header);

// Saves a 4-channel paint-core image through the bridge; its premultiplied
// words go to the bridge with straight colour.
bool BridgeSaveToFile(ilImage* image, const std::u16string& imagePath, const std::u16string& formatName,
                      const BridgeImageHeader* header);
