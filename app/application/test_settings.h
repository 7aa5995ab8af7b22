#pragma once
// ZnTestSettings: the program's automated test and benchmark mode. A
// recorded session of actions is played back after start-up on a canvas of
// a fixed size, a number of times at a chosen speed, and the resulting image
// may be saved, after which the program ends.
#include "foundation/strings/istring.h"

#include <cstdint>

struct ZnStartupOptions;

// What the playback needs of the current document and its view.
class ZnPlaybackCanvas {
public:
    virtual ~ZnPlaybackCanvas() = default;
    // A new blank canvas of the size, fitted to its window.
    virtual void setCanvasSize(int width, int height) = 0;
    virtual bool saveDocumentAs(const kyString::IString& path) = 0;
};

class ZnTestSettings {
public:
    static ZnTestSettings& instance();

    kyString::IString recordingPath;
    kyString::IString saveImagePath;
    std::int32_t canvasWidth = 1680;
    std::int32_t canvasHeight = 1050;
    std::int32_t applicationHeight = 1050;
    std::int32_t applicationWidth = 1680;
    float playbackSpeed = 1.0f;
    std::int32_t loopCount = 1;

    bool hasRecording() const { return !recordingPath.isEmpty(); }

    // Takes the paths and every numeric option the command line gave: the
    // loop count truncated toward zero, the whole-number speed as a factor.
    void takeStartupOptions(const ZnStartupOptions& options);

    // Sizes the canvas, loads and plays the recording loop-count times,
    // saves the image when every play succeeded and a path is set, and
    // prints the elapsed time. True when the program should stay open (no
    // save-image path). A recording that cannot be read is reported on
    // standard error with the file and the reason, nothing is sized or
    // played, and the answer is false: the program ends, as a failure.
    bool playRecording(ZnPlaybackCanvas& canvas);
    // Whether the last playRecording could not read its recording.
    bool recordingUnreadable() const { return m_recordingUnreadable; }

private:
    bool m_recordingUnreadable = false;
};
