#pragma once
// The start-up switches of the painting program and the file arguments.
// Switches begin with "/" and compare without regard to case; the ones that
// end in "=" match as a prefix and take the rest as their value. Anything
// else (a hyphen too) is a file.
#include "foundation/strings/istring.h"

#include <optional>
#include <vector>

struct ZnStartupOptions {
    std::vector<kyString::IString> files;
    bool noInstanceCheck = false;
    bool printVersion = false;
    bool console = false;
    kyString::IString testRecording;
    kyString::IString testSaveImage;
    // Left empty when not given (or not a number), so the test settings
    // keep their defaults.
    std::optional<int> canvasWidth, canvasHeight;
    std::optional<int> applicationWidth, applicationHeight;
    std::optional<int> playbackSpeed;
    std::optional<double> loopCount;

    // The first file argument, or empty; the others are ignored.
    kyString::IString firstFile() const;
};

// The arguments after the program path. Backslashes in file arguments are
// taken as separators.
ZnStartupOptions parseStartupArguments(const std::vector<kyString::IString>& arguments);
