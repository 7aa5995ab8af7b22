#pragma once
// ZnBrushPersonalizationController: the logic of the "Identify Custom
// Brush" dialog, in which the user gives a brush its own name and palette
// icon, or lets its texture serve as the icon. The brush editor fills the
// fields, runs it and reads them back after OK. A chosen icon whose images
// are missing or unreadable keeps OK disabled and says why in the preview's
// tool tip. The window is reached through the abstract operations.
#include "foundation/strings/istring.h"

struct ZnBrushPersonalization;

class ZnBrushPersonalizationController {
public:
    ZnBrushPersonalizationController();
    virtual ~ZnBrushPersonalizationController() = default;

    // Runs the dialog modally; true when it ended with OK.
    virtual bool run() = 0;
    virtual void initDialog();
    // Reads the name and the chosen icon; true.
    virtual bool acceptDialog();
    virtual void markCancelled() { cancelled = true; }
    virtual void updateIconPreview();
    virtual void setUseTextureAsIcon(bool on);

    // The window.
    virtual void setNameText(const kyString::IString& text) = 0;
    virtual kyString::IString readNameText() = 0;
    virtual void addIconName(const kyString::IString& name) = 0;
    // Empty for entry 0 ("Default"), else the selected entry's text.
    virtual kyString::IString readSelectedIcon() = 0;
    // The entry equal to name without regard to case; entry 0 for an empty
    // or unknown name.
    virtual void selectIcon(const kyString::IString& name) = 0;
    virtual void refreshSelectedIcon() = 0;
    // Each loads the image into its preview (false when it cannot) and sets
    // the preview's tool tip (an empty text removes it).
    virtual bool setPreviewNormal(const kyString::IString& imageName, const kyString::IString& toolTip) = 0;
    virtual bool setPreviewOver(const kyString::IString& imageName, const kyString::IString& toolTip) = 0;
    virtual bool setPreviewPressed(const kyString::IString& imageName, const kyString::IString& toolTip) = 0;
    virtual void enableOk(bool on) = 0;
    virtual void enableIconList(bool on) = 0;
    virtual void enableTextureOption(bool on) = 0;
    virtual void setTextureOptionChecked(bool on) = 0;

    kyString::IString brushName;
    kyString::IString iconName;  // empty: the default icon
    kyString::IString defaultIconName;
    kyString::IString textureName;  // empty: the brush has no texture
    bool cancelled = false;
    bool useTextureAsIcon = false;
    kyString::IString missingText;
    kyString::IString invalidText;

private:
    // Shows the three images; OK only when all three load.
    void checkPreviews(const kyString::IString& normal, const kyString::IString& over,
                       const kyString::IString& pressed);
    void fillIconList();
};

// The editor's round: fills the dialog from the choice, runs it, and after
// OK puts the name, icon and texture-icon choice back; false otherwise.
bool runBrushPersonalization(ZnBrushPersonalizationController& dialog, ZnBrushPersonalization& choice);
