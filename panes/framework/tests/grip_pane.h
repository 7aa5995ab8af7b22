#pragma once
// A small pane for the tests: a grip (its drag handle) with the close button
// beside it, placed at a frame or docked by a code, with a controller that
// counts what the pane asks of it.

#include "panes/framework/pane.h"
#include "panes/framework/pane_controller.h"
#include "ui/layout.h"

namespace panes_test {

class GripPane : public ZnPane {
public:
    void beforeCreate() override
    {
        ZnPane::beforeCreate();
        grip = new kyUI::WindowLayoutItem("grip");
        grip->setSize(20, 60);
        rootLayout()->appendItem(grip.get());
        closeButton()->setMargins(2, 2, 2, 40);
        rootLayout()->appendItem(closeButton());
        body = new kyUI::WindowLayoutItem("body");
        body->setSize(60, 60);
        rootLayout()->appendItem(body.get());
        rootLayout()->doLayout();
    }
    bool isDragHandle(kyUI::WindowLayoutItem* item) override { return item && item == grip.get(); }
    bool savedFrame(kyUI::Rectangle& rect) override
    {
        if (!hasSaved)
            return false;
        rect = saved;
        return true;
    }
    int dockCode() override { return code; }

    ky::RefPtr<kyUI::WindowLayoutItem> grip;
    ky::RefPtr<kyUI::WindowLayoutItem> body;
    bool hasSaved = false;
    kyUI::Rectangle saved;
    int code = 0;
};

class CountingController : public ZnPaneController {
public:
    explicit CountingController(ZnPane* pane) : m_pane(pane) { pane->setController(this); }
    ZnPane* pane() override { return m_pane; }
    void closeRequested() override
    {
        ++closes;
        hidePane();
    }
    void paneMoved() override { ++moves; }
    int closes = 0;
    int moves = 0;

private:
    ZnPane* m_pane;
};

}  // namespace panes_test
