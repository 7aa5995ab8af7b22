/*
 * Forwards show, hide, move and modal requests to whatever pane() returns, and answers a neutral
 * value when that is null. Showing and modal running share one pattern: a live window is redrawn,
 * otherwise the native window is created, and only then does the pane appear. Construction and
 * destruction bracket the registration as a reset handler.
 */
#include "panes/framework/pane_controller.h"

#include "panes/framework/pane.h"
#include "windows/dialog/win32_dialog.h"

ZnPaneController::ZnPaneController() { registerHandler(this); }

ZnPaneController::~ZnPaneController() { unregisterHandler(this); }

void ZnPaneController::showPane()
{
    ZnPane* p = pane();
    if (!p)
        return;
    if (p->hasLiveWindow())
        p->invalidate(true, nullptr);
    else
        p->createImpl();
    p->show();
}

void ZnPaneController::hidePane()
{
    if (ZnPane* p = pane())
        p->hide();
}

int ZnPaneController::runPaneModal()
{
    ZnPane* p = pane();
    if (!p)
        return -1;
    if (p->hasLiveWindow()) {
        p->invalidate(true, nullptr);
    } else {
        // Set ahead of createImpl so that the window is created layered; a window that is already
        // live keeps the mode it has.
        p->setForceLayered(true);
        p->createImpl();
    }
    ZnWin32Dialog::disableModelessDialogs(true);
    const int result = p->runModal();
    ZnWin32Dialog::disableModelessDialogs(false);
    return result;
}

void ZnPaneController::endPaneModal(int result)
{
    if (ZnPane* p = pane())
        p->endModal(result);
}

bool ZnPaneController::isPaneShown()
{
    ZnPane* p = pane();
    return p && p->isShown();
}

bool ZnPaneController::movePaneBy(double dx, double dy)
{
    ZnPane* p = pane();
    if (!p || !p->hasLiveWindow())
        return false;
    p->setFrame(p->frame().moved(dx, dy));
    paneMoved();
    return true;
}

kyUI::Rectangle ZnPaneController::windowRect()
{
    ZnPane* p = pane();
    return p ? p->frame() : kyUI::Rectangle();
}

float ZnPaneController::scaleFactor()
{
    ZnPane* p = pane();
    return p ? p->scaleFactor() : 1.0f;
}

void ZnPaneController::setPaneShown(ZnPaneController* controller, ZnPane* pane, bool show)
{
    if (pane)
        pane->beginPlacing();
    if (controller)
        controller->hidePane();
    // Has no effect while the pane lacks a live window; the second call, after showPane has
    // created one, covers that case.
    if (pane)
        pane->placeWindow();
    if (show) {
        if (controller)
            controller->showPane();
        if (pane)
            pane->placeWindow();
    }
    if (pane)
        pane->endPlacing();
}
