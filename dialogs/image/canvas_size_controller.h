#pragma once
// ZnCanvasSizeController: the model of the Canvas Size dialog, which
// changes the canvas size without scaling its content. The user types a new
// width and height in pixels, inches, cm, mm or percent of the current side
// and picks one of nine anchors (which part of the picture stays put). The
// model keeps the sizes within the paint core's limits and speaks to its
// view only through the pure show and read operations below.
#include "foundation/strings/istring.h"

class ZnSketchWindowController;

class ZnCanvasSizeController {
public:
    // The picture on one anchor button: 0 the anchor, 1 up-left, 2 up,
    // 3 up-right, 4 left, 5 nothing, 6 right, 7 down-left, 8 down,
    // 9 down-right (the directions numbered row by row from the top left).
    enum AnchorArrowCode { kAnchor = 0, kNoArrow = 5 };

    ZnCanvasSizeController();
    virtual ~ZnCanvasSizeController() = default;
    ZnCanvasSizeController(const ZnCanvasSizeController&) = delete;
    ZnCanvasSizeController& operator=(const ZnCanvasSizeController&) = delete;

    // The dialog's whole run; true for OK.
    virtual bool run(ZnSketchWindowController* owner) = 0;
    virtual void initialise();
    // True (the dialog may close) when neither field needed a substitute.
    virtual bool onOK();
    virtual void onCancel() { cancelled = true; }
    virtual void onHelp();
    // Each answers whether an error was shown.
    virtual bool commitWidth(float value);
    virtual void widthTextChanged(float value);
    virtual void setWidthUnit(int unit);
    virtual bool commitHeight(float value);
    virtual void heightTextChanged(float value);
    virtual void setHeightUnit(int unit);
    virtual void setAnchor(int x, int y);

    // The view.
    virtual void showCurrentSize(const kyString::IString& width, const kyString::IString& height,
                                 const kyString::IString& memory) = 0;
    virtual void showNewSize(float width, int widthUnit, float height, int heightUnit) = 0;
    virtual void readNewSize(float& width, int& widthUnit, float& height, int& heightUnit) = 0;
    virtual void showNewMemory(const kyString::IString& text) = 0;
    virtual void showAnchorArrows(const int codes[9]) = 0;
    // A warning box with the title, a blank line and the message.
    virtual void showWidthError(const kyString::IString& title, const kyString::IString& message);
    virtual void showHeightError(const kyString::IString& title, const kyString::IString& message);

    // The document's resolution (value in the resolution unit 0..2); a
    // value that is not positive or an unknown unit is refused and the last
    // valid resolution kept.
    void setResolution(float value, int resolutionUnit);

    // The largest width for the new height (and the reverse), within the
    // pixel-count limit.
    int maxWidth() const;
    int maxHeight() const;
    // Keeps the new size within the limits; false when it had to change it
    // (then newWidth and newHeight hold the substitutes).
    bool constrainSize(bool widthChanged, bool heightChanged);

    float pixelsToUnit(float pixels, float side, int unit) const;
    float unitToPixels(float value, int unit, float side) const;

    int currentWidth = 0;
    int currentHeight = 0;
    float resolution = 100.0f;  // pixels per inch
    float newWidth = 0.0f;
    float newHeight = 0.0f;
    int widthUnit = 0;
    int heightUnit = 0;
    int anchorX = 0;  // -1 left edge stays, +1 right edge
    int anchorY = 0;  // +1 top edge stays, -1 bottom edge
    bool cancelled = false;

protected:
    void refreshCurrentSize();
    void refreshNewSize();
    void updateNewMemory();
    void updateAnchorArrows();
    kyString::IString rangeMessage(float currentSide, int unit, int max) const;

private:
    bool commitSide(bool width, float value);
    void sideTextChanged(bool width, float value);
};

// The arrow codes for an anchor (x, y) and the change of each side: outwards
// when the canvas grows, inwards when it shrinks.
void anchorArrowCodes(int anchorX, int anchorY, int widthChange, int heightChange, int codes[9]);

// The help topic behind the dialogs' Help buttons; the program installs the
// one that opens its documentation.
using ZnImageDialogHelp = void (*)(const kyString::IString& topic);
void setImageDialogHelp(ZnImageDialogHelp help);
void openImageDialogHelp();
