/*
 * Keeps at most one archive download and hands a completed one to ZnNotificationInfo. download
 * holds m_requests throughout but m_lock only in short stretches: it ends the old task, then makes
 * the next through the installed factory. The address is remembered even if no task starts, until
 * cancel clears it.
 */
#include "gallery/notifications/notification_download_controller.h"

#include "gallery/notifications/notification_info.h"
#include "gallery/notifications/notification_locations.h"

#include <atomic>

namespace {

// Atomic because make runs on the check thread, which need not be the one that installs the
// factory.
std::atomic<ZnNotificationDownloadTask::Factory> taskFactory{nullptr};

}  // namespace

void ZnNotificationDownloadTask::setFactory(Factory factory) { taskFactory = factory; }

std::unique_ptr<ZnNotificationDownloadTask> ZnNotificationDownloadTask::make(const kyString::IString& url,
                                                                             const kyString::IString& folder,
                                                                             const kyString::IString& name)
{
    Factory factory = taskFactory;
    return factory ? factory(url, folder, name) : nullptr;
}

ZnNotificationDownloadController& ZnNotificationDownloadController::instance()
{
    static ZnNotificationDownloadController controller;
    return controller;
}

// A running task holds a callback to this object, so it must end before the members go.
ZnNotificationDownloadController::~ZnNotificationDownloadController() { cancel(); }

int ZnNotificationDownloadController::id()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_id;
}

kyString::IString ZnNotificationDownloadController::url()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_url;
}

void ZnNotificationDownloadController::download(const kyString::IString& url, int id)
{
    std::lock_guard<std::mutex> request(m_requests);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (url == m_url)
            return;
    }
    cancel();
    kyString::IString name;
    // Announcement 7 is saved as _7, the name that notificationZipPathFor builds.
    name.format(u"_%d", id);
    std::unique_ptr<ZnNotificationDownloadTask> task =
        ZnNotificationDownloadTask::make(url, notificationFolder(), name);
    std::lock_guard<std::mutex> guard(m_lock);
    m_id = id;
    m_url = url;
    if (!task)
        return;
    // A task that cannot start reports nothing; the address stays taken so
    // that the same feed does not ask again in this run.
    if (task->start([this](int state) { onDownloadState(state); }))
        m_task = std::move(task);
}

void ZnNotificationDownloadController::cancel()
{
    std::unique_ptr<ZnNotificationDownloadTask> task;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Moving the task out leaves one caller to wait on it; another cancel finds null and
        // returns.
        task = std::move(m_task);
        m_id = -1;
        m_url = kyString::IString();
    }
    if (!task)
        return;
    task->requestCancel();
    task->wait();
}

void ZnNotificationDownloadController::onDownloadState(int state)
{
    // A failed or cancelled transfer leaves the stored announcement as it was.
    if (state == ZnNotificationDownloadTask::kCompleted)
        ZnNotificationInfo::instance().applyDownloaded();
}
