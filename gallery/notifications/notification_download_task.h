#pragma once
// One download of an announcement's archive on a thread of its own, as the
// download controller needs it. The application installs a factory over its
// threaded download; tests install scripted tasks.
#include "foundation/strings/istring.h"

#include <functional>
#include <memory>

class ZnNotificationDownloadTask {
public:
    // How a transfer ended, reported once on the task's thread.
    enum State { kFailed = 0, kCancelled = 1, kCompleted = 2 };

    virtual ~ZnNotificationDownloadTask() = default;
    // False when no thread could be started (nothing is reported then).
    virtual bool start(std::function<void(int state)> onState) = 0;
    // Asks the transfer to end early; it reports kCancelled.
    virtual void requestCancel() = 0;
    // Returns once the thread has ended; never called on that thread.
    virtual void wait() = 0;

    // The file goes to the folder under the name.
    using Factory = std::unique_ptr<ZnNotificationDownloadTask> (*)(const kyString::IString& url,
                                                                    const kyString::IString& folder,
                                                                    const kyString::IString& name);
    static void setFactory(Factory factory);
    // Null without a factory.
    static std::unique_ptr<ZnNotificationDownloadTask> make(const kyString::IString& url,
                                                            const kyString::IString& folder,
                                                            const kyString::IString& name);
};
