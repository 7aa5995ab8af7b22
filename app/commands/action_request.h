#pragma once
// The actions that the commands create, described by kind and parameters,
// and the maker that turns a description into an action object. A property
// that a kind does not use keeps its default.
#include "foundation/strings/istring.h"

class kyAction;

enum class ZnActionKind {
    FileNew,
    OpenFile,
    SaveFile,
    SaveFileAs,
    Undo,
    Redo,
    Cut,
    Copy,
    Clear,
    ImageColor,
    Rotate,
    Flip,
    Nub,
};

// The two image colour adjustments the commands ask for.
enum ZnImageColorType { kImageColorGrayscale = 3, kImageColorInvert = 4 };

struct ZnActionRequest {
    explicit ZnActionRequest(ZnActionKind k) : kind(k) {}

    ZnActionKind kind;
    // OpenFile; an empty path makes the action ask for one.
    kyString::IString fileToOpen;
    bool openAsReadOnly = false;
    bool openAsTemplate = false;
    bool isMartenFile = false;
    // SaveFileAs
    bool saveAsCopy = false;
    // Copy: true copies the current layer only, false the merged image.
    bool copyShallow = false;
    // ImageColor
    int colorType = 0;
    float colorParms[4] = {0, 0, 0, 0};
    // Rotate
    bool rotateRight = false;
    // Flip
    bool flipVertical = false;
    bool flipLayerOnly = false;
    // Nub
    bool isNub = false;
    bool isFullScreen = false;
    bool isLeftHanded = false;
};

class ZnActionMaker {
public:
    virtual ~ZnActionMaker() = default;
    // A new action the caller owns, or null when it cannot be made.
    virtual kyAction* make(const ZnActionRequest& request) = 0;
};
