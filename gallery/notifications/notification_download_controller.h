#pragma once
// ZnNotificationDownloadController: fetches the archive of the announcement
// the feed names into the notification folder, one task at a time; a new
// address cancels the task before it. When a transfer completes, the
// announcement is unpacked and recorded (ZnNotificationInfo). Its state is
// guarded, and a cancel waits for the old task outside that guard, so the
// task's own report can never wait on it.
#include "foundation/strings/istring.h"
#include "gallery/notifications/notification_download_task.h"

#include <memory>
#include <mutex>

class ZnNotificationDownloadController {
public:
    static ZnNotificationDownloadController& instance();
    ~ZnNotificationDownloadController();

    // Nothing when the address is the one being (or last) fetched; an empty
    // address is therefore ignored at first.
    void download(const kyString::IString& url, int id);
    // Ends the current task and waits for it; back to idle.
    void cancel();
    // On the task's thread: a completed transfer is unpacked.
    void onDownloadState(int state);

    int id();
    kyString::IString url();

private:
    ZnNotificationDownloadController() = default;

    std::mutex m_lock;
    // One cancel or download at a time, so two callers never wait on one
    // task.
    std::mutex m_requests;
    int m_id = -1;
    kyString::IString m_url;
    std::unique_ptr<ZnNotificationDownloadTask> m_task;
};
