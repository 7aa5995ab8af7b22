/*
 * Takes an announcement from the feed to the stored preferences. checkForNew settles the last id
 * and starts the check thread; a parsed feed leads to onChecked, which asks for a download when
 * the id differs; the completed download calls applyDownloaded, which unpacks the archive and
 * stores the fields. The stages share m_content, copied out under m_feedLock. Where both locks are
 * held, the application lock is taken first.
 */
#include "gallery/notifications/notification_info.h"

#include "fileformats/zip/zip_file.h"
#include "gallery/notifications/notification_check_new_controller.h"
#include "gallery/notifications/notification_download_controller.h"
#include "gallery/notifications/notification_locations.h"
#include "gallery/notifications/notification_query.h"
#include "services/preferences/user_preference.h"

namespace {

// The application lock when there is one.
class ApplicationLock {
public:
    explicit ApplicationLock(kyThread::Mutex* lock) : m_lock(lock)
    {
        if (m_lock)
            m_lock->lock();
    }
    ~ApplicationLock()
    {
        if (m_lock)
            m_lock->unlock();
    }
    ApplicationLock(const ApplicationLock&) = delete;
    ApplicationLock& operator=(const ApplicationLock&) = delete;

private:
    // A copy of the pointer, so the mutex that was locked is the one unlocked even if setLock is
    // called in between.
    kyThread::Mutex* m_lock;
};

}  // namespace

ZnNotificationInfo& ZnNotificationInfo::instance()
{
    // The download controller is made first, so that it outlives the check
    // thread that this object waits for at exit.
    ZnNotificationDownloadController::instance();
    static ZnNotificationInfo info;
    return info;
}

ZnNotificationInfo::ZnNotificationInfo()
    : m_notificationId(kyUserPreferenceInt::registerOrGet(u"Notification Id", -1)),
      m_lastIdPreference(kyUserPreferenceInt::registerOrGet(u"Notification Last Id", -1)),
      m_type(kyUserPreferenceString::registerOrGet(u"Notification Type", kyString::IString())),
      m_beginTime(kyUserPreferenceString::registerOrGet(u"Notification Begin Time", kyString::IString())),
      m_endTime(kyUserPreferenceString::registerOrGet(u"Notification End Time", kyString::IString())),
      m_link(kyUserPreferenceString::registerOrGet(u"Notification Link", kyString::IString()))
{
    kyPreferenceResetEventHandler::registerHandler(this);
}

ZnNotificationInfo::~ZnNotificationInfo()
{
    kyPreferenceResetEventHandler::unregisterHandler(this);
    // The check thread uses the checker, the handler and the tracker, so it must end before they
    // are let go.
    waitForCheck();
    if (m_checker)
        m_checker->release();
    m_tracker.disconnectAll();
}

void ZnNotificationInfo::waitForCheck()
{
    if (m_checkThread) {
        m_checkThread->wait();
        // With the pointer cleared, a later checkForNew can start another check.
        m_checkThread.reset();
    }
}

int ZnNotificationInfo::lastId()
{
    std::lock_guard<std::mutex> guard(m_feedLock);
    return m_lastId;
}

int ZnNotificationInfo::notificationId()
{
    ApplicationLock guard(m_lock);
    return *m_notificationId;
}

ZnNotificationContent ZnNotificationInfo::content()
{
    std::lock_guard<std::mutex> guard(m_feedLock);
    return m_content;
}

bool ZnNotificationInfo::isCurrent()
{
    ApplicationLock guard(m_lock);
    if (*m_notificationId < 0)
        return false;
    const kyDate begin = parseNotificationTime(*m_beginTime);
    const kyDate end = parseNotificationTime(*m_endTime);
    const kyDate now = m_clock ? m_clock() : kyDate::now();
    // Both ends belong to the window: a present moment equal to the begin or end time still
    // counts.
    return !(now > end || now < begin);
}

kyString::IString ZnNotificationInfo::pagePath()
{
    ApplicationLock guard(m_lock);
    return *m_link;
}

void ZnNotificationInfo::checkForNew()
{
    {
        ApplicationLock guard(m_lock);
        std::lock_guard<std::mutex> feed(m_feedLock);
        // A stored announcement becomes the last one, so it is not fetched again: with 12 stored,
        // a feed that gives 12 starts no download. With -1 stored, the earlier last id stands.
        if (*m_notificationId >= 0)
            *m_lastIdPreference = *m_notificationId;
        m_lastId = *m_lastIdPreference;
    }
    // A finished thread still fills this pointer, so a second call refreshes the last id above but
    // starts no second check.
    if (m_checkThread)
        return;
    m_feedQuery = buildNotificationQuery();
    m_checkThread = std::make_unique<kyThread::Thread>(&ZnNotificationInfo::checkThreadBody, this);
    // A thread that did not start is never waited for.
    if (m_checkThread->start().code() != 0)
        m_checkThread.reset();
}

void ZnNotificationInfo::checkThreadBody(void* data)
{
    auto* info = static_cast<ZnNotificationInfo*>(data);
    if (!info->m_handler)
        info->m_handler = std::make_unique<ZnNotificationContentHandler>();
    if (!info->m_checker) {
        info->m_checker = new ZnNotificationCheckNewController(*info->m_handler);
        // This reference is the one the destructor releases.
        info->m_checker->retain();
    }
    // Connected for this run only; the checker is reused, and a connection left behind would add
    // to the next check's.
    info->m_checker->feedParsed().connect(kyRTB::bind(info, &ZnNotificationInfo::onChecked), info->m_tracker);
    info->m_checker->run(info->m_feedQuery);
    info->m_checker->feedParsed().disconnectObject(info);
}

void ZnNotificationInfo::onChecked()
{
    ZnNotificationContent content;
    bool changed;
    {
        std::lock_guard<std::mutex> guard(m_feedLock);
        m_content = m_handler->content();
        content = m_content;
        // A feed without a notification gives -1, which equals m_lastId when nothing was stored
        // before, so nothing is fetched.
        changed = content.id != m_lastId;
    }
    // Called with m_feedLock free: download may wait for the old task, whose applyDownloaded takes
    // that lock, and holding it here would deadlock.
    if (changed)
        ZnNotificationDownloadController::instance().download(content.zipUrl, content.id);
}

void ZnNotificationInfo::applyDownloaded()
{
    ZnNotificationContent content;
    {
        std::lock_guard<std::mutex> guard(m_feedLock);
        if (m_content.id == m_lastId)
            return;
        content = m_content;
    }
    // Unpacked outside the application lock: nothing that holds it waits
    // for this thread, and no other thread writes into this folder.
    const kyString::IString archivePath = notificationZipPathFor(content.id);
    std::unique_ptr<kyZIPFile> archive(archivePath.isEmpty() ? nullptr : kyZIPFile::create(archivePath));
    if (!archive)
        return;
    kyZipLimits limits;
    // The limits must be set before extractAll to bound it: 67108864 bytes and 1000 items.
    limits.maxTotalBytes = kMaxUnpackedBytes;
    limits.maxItems = kMaxItems;
    archive->setLimits(limits);
    if (!archive->extractAll(notificationFolderFor(content.id)))
        return;
    storeUnderLock(content);
}

void ZnNotificationInfo::storeUnderLock(const ZnNotificationContent& content)
{
    // The fields change under one hold of the lock, so isCurrent cannot pair an old time window
    // with a new id. The last id is left alone; checkForNew moves it on.
    ApplicationLock guard(m_lock);
    *m_type = content.type;
    *m_beginTime = content.beginTime;
    *m_endTime = content.endTime;
    *m_link = notificationPagePathFor(content.id, content.zipUrl);
    *m_notificationId = content.id;
}
