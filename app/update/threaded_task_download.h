#pragma once
// ZnThreadedTaskDownload: a thread of its own that fetches one file from a
// URL into a folder for the notification downloads and reports once, on
// that thread, how the transfer ended through its DownloadState signal.
//
// The body goes into "<name>.part" beside the target and takes the
// target's name only when it ended cleanly (every byte the server gave,
// and as many as it announced); a failed or aborted transfer removes the
// part and leaves no file under the name. A file already at the target is
// deleted before the transfer starts, so no old copy outlives a failure.
// Only the name's last path component is used; "", "." and ".." are
// refused.
#include "foundation/core/callback_signal.h"
#include "foundation/core/error.h"
#include "foundation/strings/istring.h"
#include "foundation/threads/thread.h"

#include <atomic>
#include <cstddef>

class ZnThreadedTaskDownload : public kyThread::Thread {
public:
    enum DownloadState { Failed = 0, Aborted = 1, Completed = 2 };
    // The largest file taken; a larger body fails the transfer.
    static constexpr std::size_t kMaxBytes = std::size_t(64) << 20;

    ZnThreadedTaskDownload(const kyString::IString& url, const kyString::IString& directory,
                           const kyString::IString& name);
    ~ZnThreadedTaskDownload() override;

    // Receivers take one DownloadState; connect them before start.
    kyRTB::Signal& downloadStateSignal() { return m_downloadState; }
    // Ends the transfer after the chunk being written.
    void abort() { m_abort = true; }
    // The result of the last file open or write.
    kyUtil::Error lastError() const { return m_lastError; }
    // Where the file goes; empty when the name is refused.
    kyString::IString targetPath() const;

private:
    void download();
    DownloadState transfer(const kyString::IString& target);
    void emitDownloadState(DownloadState state);

    kyRTB::Signal m_tracker;
    kyRTB::Signal m_downloadState;
    std::atomic<bool> m_abort{false};
    kyUtil::Error m_lastError;
    kyString::IString m_url;
    kyString::IString m_directory;
    kyString::IString m_name;
};
