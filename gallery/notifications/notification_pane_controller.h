#pragma once
// ZnNotificationPaneController: shows the notification pane modally, at
// start-up when the stored announcement is current and whenever the user
// asks for the announcements; and the start of the feed's check. The
// application lock is not held across the modal run, so no thread that
// needs it is ever waited for while the pane is up.
#include "foundation/strings/istring.h"
#include "panes/framework/pane_controller.h"

namespace kyThread {
class Mutex;
}

class ZnNotificationPane;

class ZnNotificationPaneController : public ZnPaneController {
public:
    static ZnNotificationPaneController& instance();

    // The start-up entry: with QMP_BLOCK_NOTIFICATION set nothing is shown
    // and nothing asked (0); else the stored announcement is shown when
    // current (the pane's result is the answer) and the feed is checked.
    int start(kyThread::Mutex* lock);
    int showModal();
    void cancel() { endPaneModal(0); }
    void closeRequested() override { cancel(); }
    ZnPane* pane() override;
    ZnNotificationPane* notificationPane();

    // The stored page; at scale factor 2 its "_hd" form.
    kyString::IString pagePath();
    static kyString::IString pagePathAt(const kyString::IString& stored, float scaleFactor);

private:
    ZnNotificationPaneController();

    kyThread::Mutex* m_lock = nullptr;
};
