#pragma once
// The developer test pane: one of each widget the panes use (two sliders,
// two skinned scroll bars, a drop list and an edit box), each of whose
// events is printed to standard output. No path of the program opens it; a
// developer wires in its controller.

#include "panes/framework/pane.h"
#include "panes/framework/pane_controller.h"

namespace kyUI {
class EditBox;
class Slider;
class ScrollBar;
}  // namespace kyUI

class ZnPaneDropList;
class ZnPaneScrollBar;

class ZnTestPane : public ZnPane {
public:
    ZnTestPane();
    ~ZnTestPane() override;

    void beforeCreate() override;
    bool isDragHandle(kyUI::WindowLayoutItem* item) override;
    bool dragHandleHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering) override;
    bool afterRootUpdate(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* layout) override;
    bool preMouseEvent(kyUI::MouseEvent& event) override;
    bool mousePressed(kyUI::MouseEvent& event) override;
    bool mouseReleased(kyUI::MouseEvent& event) override;
    bool wheelMoved(kyUI::WheelEvent& event) override;
    bool defaultPosition(kyUI::Point& point) override;
    int runModal() override;

    kyUI::Slider* hSlider() const { return m_hSlider.get(); }
    kyUI::Slider* vSlider() const { return m_vSlider.get(); }
    ZnPaneScrollBar* hScrollBar() const { return m_hScrollBar.get(); }
    ZnPaneScrollBar* vScrollBar() const { return m_vScrollBar.get(); }
    kyUI::EditBox* editBox() const { return m_editBox.get(); }
    ZnPaneDropList* dropList() const { return m_dropList.get(); }

private:
    void onSliderTracking(kyUI::Slider* slider, bool pressed);
    void onSliderValue(kyUI::Slider* slider, int value);
    void onEditText(kyUI::EditBox* box);
    void onEditFocus(kyUI::EditBox* box, bool focused);
    void dropHighlight();

    ky::RefPtr<kyUI::Slider> m_hSlider;
    ky::RefPtr<kyUI::Slider> m_vSlider;
    ky::RefPtr<ZnPaneScrollBar> m_hScrollBar;
    ky::RefPtr<ZnPaneScrollBar> m_vScrollBar;
    ky::RefPtr<kyUI::EditBox> m_editBox;
    ky::RefPtr<ZnPaneDropList> m_dropList;
    ky::RefPtr<kyUI::WindowLayoutItem> m_leftGrip;
    ky::RefPtr<kyUI::WindowLayout> m_rightGrip;
    bool m_modal = false;
};

class ZnTestPaneController : public ZnPaneController {
public:
    static ZnTestPaneController& instance();

    ZnPane* pane() override;
    void closeRequested() override { hidePane(); }
    // The pane of the pane manager, bound to this controller.
    virtual ZnTestPane* testPane();

private:
    ZnTestPaneController();
};
