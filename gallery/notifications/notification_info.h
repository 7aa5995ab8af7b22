#pragma once
// ZnNotificationInfo: the stored announcement (six user preferences), the
// once-per-run check of the feed on a thread of its own, and the unpacking
// of a downloaded archive. The application lock guards the six
// preferences; the feed's last content and the last shown id have a guard
// of their own, since the check and download threads both read them.
// Nothing joins a thread while holding either lock.
#include "foundation/core/callback_signal.h"
#include "foundation/threads/thread.h"
#include "foundation/threads/thread_mutex.h"
#include "gallery/notifications/notification_content_handler.h"
#include "services/preferences/preference_reset_handler.h"
#include "services/values/date.h"

#include <functional>
#include <memory>
#include <mutex>

class ZnNotificationCheckNewController;

class ZnNotificationInfo : public kyPreferenceResetEventHandler {
public:
    // The largest unpacked announcement.
    static constexpr unsigned long long kMaxUnpackedBytes = 64ull << 20;
    static constexpr unsigned kMaxItems = 1000;

    static ZnNotificationInfo& instance();
    ~ZnNotificationInfo() override;
    ZnNotificationInfo(const ZnNotificationInfo&) = delete;
    ZnNotificationInfo& operator=(const ZnNotificationInfo&) = delete;

    // The application lock; not owned.
    void setLock(kyThread::Mutex* lock) { m_lock = lock; }
    // A stored announcement whose time window holds the present moment.
    bool isCurrent();
    // Starts the check of the feed (once per run).
    void checkForNew();
    // The stored page.
    kyString::IString pagePath();
    // Unpacks the downloaded archive of the feed's announcement and records
    // it; an archive that does not unpack whole changes nothing.
    void applyDownloaded();

    // Waits for the check to end (at exit; tests).
    void waitForCheck();
    // Tests set the present moment; null is the real clock.
    void setClock(std::function<kyDate()> clock) { m_clock = std::move(clock); }
    int lastId();
    int notificationId();
    ZnNotificationContent content();

private:
    ZnNotificationInfo();
    static void checkThreadBody(void* info);
    void onChecked();
    void storeUnderLock(const ZnNotificationContent& content);

    kyRTB::Signal m_tracker;
    int* m_notificationId;
    int* m_lastIdPreference;
    kyString::IString* m_type;
    kyString::IString* m_beginTime;
    kyString::IString* m_endTime;
    kyString::IString* m_link;
    // Built before the check thread starts: the thread never reads the
    // preference map, which the main thread changes without a lock.
    kyString::IString m_feedQuery;
    std::unique_ptr<kyThread::Thread> m_checkThread;
    kyThread::Mutex* m_lock = nullptr;
    std::unique_ptr<ZnNotificationContentHandler> m_handler;
    ZnNotificationCheckNewController* m_checker = nullptr;

    // Guards the feed's content and the last id across the threads.
    std::mutex m_feedLock;
    ZnNotificationContent m_content;
    int m_lastId = -1;
    std::function<kyDate()> m_clock;
};
