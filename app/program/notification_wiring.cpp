#include "app/program/notification_wiring.h"

#include "app/application/application.h"
#include "app/commands/application_commands.h"
#include "app/services/version_manager.h"
#include "app/update/threaded_task_download.h"
#include "gallery/notifications/notification_download_controller.h"
#include "gallery/notifications/notification_info.h"
#include "gallery/notifications/notification_locations.h"
#include "gallery/notifications/notification_pane_controller.h"
#include "marking_menus/dispatch/mm_services.h"
#include "platform/w32/w32.h"
#include "services/preferences/user_preference_io.h"

#include <functional>
#include <memory>

namespace {

// The program's threaded download as the controller's task.
class ZnThreadedNotificationDownload : public ZnNotificationDownloadTask {
public:
    ZnThreadedNotificationDownload(const kyString::IString& url, const kyString::IString& folder,
                                   const kyString::IString& name)
        : m_task(url, folder, name)
    {}
    ~ZnThreadedNotificationDownload() override { m_tracker.disconnectAll(); }

    bool start(std::function<void(int)> onState) override
    {
        m_onState = std::move(onState);
        m_task.downloadStateSignal().connect(kyRTB::bind(this, &ZnThreadedNotificationDownload::heard), m_tracker);
        m_started = m_task.start().code() == 0;
        return m_started;
    }
    void requestCancel() override { m_task.abort(); }
    void wait() override
    {
        if (m_started)
            m_task.wait();
        m_started = false;
    }

private:
    void heard(ZnThreadedTaskDownload::DownloadState state)
    {
        if (m_onState)
            m_onState(int(state));
    }

    kyRTB::Signal m_tracker;
    ZnThreadedTaskDownload m_task;
    std::function<void(int)> m_onState;
    bool m_started = false;
};

std::unique_ptr<ZnNotificationDownloadTask> makeDownload(const kyString::IString& url, const kyString::IString& folder,
                                                         const kyString::IString& name)
{
    return std::make_unique<ZnThreadedNotificationDownload>(url, folder, name);
}

}  // namespace

namespace {

// The folder that holds the user preferences file.
kyString::IString preferencesFolder()
{
    kyUserPreferenceIO io;
    if (!io.setApplicationFolder(ZnVersionManager::instance()->applicationFolder()))
        return kyString::IString();
    const kyString::IString file = io.filename().path();
    const unsigned slash = file.rfind(u'/');
    return slash == kyString::IString::npos ? kyString::IString() : file.substring(0, slash);
}

w32::HWND& mainFrame()
{
    static w32::HWND frame = nullptr;
    return frame;
}

}  // namespace

int startNotifications(w32::HWND mainWindow)
{
    mainFrame() = mainWindow;
    setNotificationPreferencesFolder(preferencesFolder());
    ZnNotificationDownloadTask::setFactory(&makeDownload);
    ZnMMServices::installed().showNotificationPane = [] { showNotificationPane(); };
    ZnApplicationCommands::setNewsPane([] {
        if (!hasStoredNotification())
            return false;
        showNotificationPane();
        return true;
    });
    const int result = ZnNotificationPaneController::instance().start(&ZnApplication::instance()->lock());
    if (mainWindow)
        w32::SetForegroundWindow(mainWindow);
    return result;
}

bool hasStoredNotification() { return ZnNotificationInfo::instance().notificationId() >= 0; }

void showNotificationPane()
{
    ZnNotificationPaneController::instance().showModal();
    if (mainFrame())
        w32::SetForegroundWindow(mainFrame());
}

void stopNotifications()
{
    mainFrame() = nullptr;
    ZnMMServices::installed().showNotificationPane = nullptr;
    ZnApplicationCommands::setNewsPane(nullptr);
    ZnNotificationInfo::instance().waitForCheck();
    ZnNotificationDownloadController::instance().cancel();
}
