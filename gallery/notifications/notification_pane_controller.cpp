/*
 * Ties the notification pane to the stored announcement. The singleton attaches itself to the pane
 * that the manager's notification slot yields, and start() runs that pane modally for a current
 * announcement before it begins the feed check. The page path depends on both sides: the stored
 * path comes from ZnNotificationInfo, the scale factor from the pane.
 */
#include "gallery/notifications/notification_pane_controller.h"

#include "gallery/notifications/notification_info.h"
#include "gallery/notifications/notification_pane.h"
#include "panes/framework/pane_manager.h"

#include <cmath>
#include <cstdlib>

ZnNotificationPaneController& ZnNotificationPaneController::instance()
{
    static ZnNotificationPaneController controller;
    return controller;
}

ZnNotificationPaneController::ZnNotificationPaneController() { notificationPane(); }

ZnNotificationPane* ZnNotificationPaneController::notificationPane()
{
    ZnNotificationPane* made = ZnPaneMgr::instance().paneIn<ZnNotificationPane>(ZnPaneMgr::NotificationPaneSlot);
    // Tested at each lookup, so a pane that carries another controller is taken over; a null pane
    // is passed on to the caller.
    if (made && made->controller() != this)
        made->setController(this);
    return made;
}

ZnPane* ZnNotificationPaneController::pane() { return notificationPane(); }

int ZnNotificationPaneController::start(kyThread::Mutex* lock)
{
    m_lock = lock;
    ZnNotificationInfo& info = ZnNotificationInfo::instance();
    info.setLock(lock);
    if (std::getenv("QMP_BLOCK_NOTIFICATION"))
        return 0;
    int result = 0;
    if (info.isCurrent())
        result = showModal();
    info.checkForNew();
    return result;
}

int ZnNotificationPaneController::showModal() { return runPaneModal(); }

kyString::IString ZnNotificationPaneController::pagePathAt(const kyString::IString& stored, float scaleFactor)
{
    kyString::IString path = stored;
    // The tolerance absorbs rounding: 2.0005 counts as 2, while 1.5 keeps the stored path.
    if (std::fabs(scaleFactor - 2.0f) >= 0.001f)
        return path;
    // "12/news.html" becomes "12/news_hd.html".
    const unsigned dot = path.rfind(u'.');
    if (dot == kyString::IString::npos)
        path.append(u"_hd");
    else
        path.insert(dot, u"_hd");
    return path;
}

kyString::IString ZnNotificationPaneController::pagePath()
{
    ZnNotificationPane* shown = notificationPane();
    return pagePathAt(ZnNotificationInfo::instance().pagePath(), shown ? shown->scaleFactor() : 1.0f);
}
