#pragma once
// Above the layer pane's rows: the title bar (the pane's drag handle, its
// background composed from a left, a middle and a right picture with a
// hover variant), and the footer with four layer buttons ("Add Layer",
// "Add Text Layer", "Add Image...", "Clear") above the blend-mode chooser,
// which steps through the modes with wrap-around. Every command goes
// through the layer pane's controller.

#include "foundation/core/callback_signal.h"
#include "foundation/strings/istring.h"
#include "ui/layout.h"

#include <vector>

namespace kyUI {
class MouseEvent;
}

class ZnLayerPane;
class ZnLayerPaneController;
class ZnPanImageItem;
class ZnPanLayoutItem;
class ZnPanTextItem;

// The translated name of a blend-mode value the chooser offers; any other
// value is "Normal".
kyString::IString blendModeName(int value);
// The chooser's index of a blend-mode value (0 for one it does not offer),
// and the layer operation of a chooser index (-1 for one it does not have).
int blendChooserIndex(int value);
int blendOperationForIndex(int index);

class ZnLayerPaneTitleLayout : public kyUI::WindowLayout {
public:
    ZnLayerPaneTitleLayout(const std::string& name, int width, int height);
    // Gives the title its composed rep, the first time only.
    void ensureRep(ZnLayerPane* pane);
    bool hasRep() const { return m_repMade; }

private:
    bool m_repMade = false;
};

class ZnLayerBlendControl : public kyUI::WindowLayout {
public:
    static constexpr int kWidth = 148;
    static constexpr int kHeight = 24;

    explicit ZnLayerBlendControl(const std::string& name);
    void addMode(const kyString::IString& text);
    // 1-based.
    void setCurrent(int index);
    int current() const { return m_current; }
    int modeCount() const { return int(m_modeItems.size()); }
    ZnPanTextItem* modeItem(int index) const;
    ZnPanImageItem* previousButton() const { return m_previous.get(); }
    ZnPanImageItem* nextButton() const { return m_next.get(); }
    void onArrow(ZnPanLayoutItem* item, kyUI::MouseEvent& event);

    kyRTB::Signal modeChosen;  // int, the 1-based index after an arrow press

private:
    void build();

    ky::RefPtr<ZnPanImageItem> m_previous;
    ky::RefPtr<ZnPanImageItem> m_next;
    ky::RefPtr<ZnPanImageItem> m_background;
    ky::RefPtr<kyUI::WindowLayout> m_textContainer;
    std::vector<ZnPanTextItem*> m_modeItems;  // held by the text container
    int m_current = 0;
};

class ZnLayerPaneFooterLayout : public kyUI::WindowLayout {
public:
    ZnLayerPaneFooterLayout(const std::string& name, int width, int height, int kind, ZnLayerPane* pane);

    // Follows the current layer: its blend mode, and which buttons apply.
    bool updateHook(kyUI::WindowUpdateContext& context) override;
    // Before the update pass: which mode shows decides what the pass draws.
    void followCurrentLayer();
    void updateButtons();
    void onBlendModeChosen(int index);

    ZnLayerBlendControl* blendControl() const { return m_blend.get(); }
    ZnPanImageItem* addLayerButton() const { return m_addLayer.get(); }
    ZnPanImageItem* addTextButton() const { return m_addText.get(); }
    ZnPanImageItem* addImageButton() const { return m_addImage.get(); }
    ZnPanImageItem* clearButton() const { return m_clear.get(); }
    // The buttons' side margin for a footer width.
    static int buttonMargin(int width) { return ((width / 4) - 18) / 2; }

private:
    void build();
    ZnPanImageItem* makeButton(const char* name, const char16_t* base, const char16_t* label);
    void onAddLayer(ZnPanLayoutItem* item, kyUI::MouseEvent& event);
    void onAddTextLayer(ZnPanLayoutItem* item, kyUI::MouseEvent& event);
    void onAddImage(ZnPanLayoutItem* item, kyUI::MouseEvent& event);
    void onClearLayer(ZnPanLayoutItem* item, kyUI::MouseEvent& event);
    ZnLayerPaneController* controller() const;

    ZnLayerPane* m_pane;
    ky::RefPtr<ZnLayerBlendControl> m_blend;
    ky::RefPtr<ZnPanImageItem> m_addLayer;
    ky::RefPtr<ZnPanImageItem> m_addText;
    ky::RefPtr<ZnPanImageItem> m_addImage;
    ky::RefPtr<ZnPanImageItem> m_clear;
    ky::RefPtr<kyUI::WindowLayout> m_row1;
    bool m_built = false;
};
