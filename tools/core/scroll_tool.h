#pragma once
// ZnScrollTool: joins the canvas window's scroll bars to the view. It is
// activated once at start-up beside whatever tool is current and stays
// active; every scroll-bar step goes through its scroll action, so that
// scrolling is recorded and replayed like any other user action, and it
// keeps the bars in step when the canvas changes size.
#include "tools/core/tool.h"
#include "windows/records/scroll_bar_message.h"

class ZnScrollAction;

class ZnScrollTool : public ZnTool {
public:
    explicit ZnScrollTool(ZnSketchToolManager* manager) : ZnTool(manager) {}
    ~ZnScrollTool() override;

    // Connects to the scroll-bar and canvas-size signals and opens the
    // scroll action (registered as in progress) when there is none.
    bool activate() override;
    // Disconnects and hands the action to the action manager unperformed.
    bool deactivate() override;
    int id() const override { return 3; }
    kyString::CString typeName() const override { return "ScrollTool"; }

    // Action codes 1 to 6 become scroll events of the action; others
    // (the end of a scroll) are dropped.
    void onScrollBar(const ZnScrollBarMessage& message);
    // The current view controller applies the step to the view.
    void scrollView(int bar, int action, float position);
    // The current view controller sets its bars from the view (when its
    // preference shows them).
    void updateScrollBars();

    ZnScrollAction* scrollAction() const { return m_scrollAction; }

private:
    ZnScrollAction* m_scrollAction = nullptr;
    kyRTB::Connection* m_scrollBarConnection = nullptr;
    kyRTB::Connection* m_sizeConnection = nullptr;
};
