#include "app/update/threaded_task_download.h"

#include "foundation/files/file.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/file_transport.h"
#include "foundation/files/filename.h"
#include "services/shell/web.h"

#include <memory>

namespace {

constexpr int kChunk = 1024;

// The name's last path component, or empty for none that names a file.
kyString::IString lastComponent(const kyString::IString& name)
{
    kyString::IString leaf = name;
    for (unsigned i = name.length(); i > 0; --i)
        if (name[i - 1] == u'/' || name[i - 1] == u'\\') {
            leaf = name.substring(i);
            break;
        }
    if (leaf == kyString::IString(u".") || leaf == kyString::IString(u".."))
        return kyString::IString();
    return leaf;
}

}  // namespace

ZnThreadedTaskDownload::ZnThreadedTaskDownload(const kyString::IString& url, const kyString::IString& directory,
                                               const kyString::IString& name)
    : m_url(url), m_directory(directory), m_name(name)
{
    runSignal()->connect(kyRTB::bind(this, &ZnThreadedTaskDownload::download), m_tracker);
}

ZnThreadedTaskDownload::~ZnThreadedTaskDownload() = default;

kyString::IString ZnThreadedTaskDownload::targetPath() const
{
    const kyString::IString leaf = lastComponent(m_name);
    return leaf.isEmpty() ? leaf : kyOS::joinPath(m_directory, leaf);
}

void ZnThreadedTaskDownload::download()
{
    const kyString::IString target = targetPath();
    emitDownloadState(target.isEmpty() ? Failed : transfer(target));
}

ZnThreadedTaskDownload::DownloadState ZnThreadedTaskDownload::transfer(const kyString::IString& target)
{
    std::unique_ptr<kyWeb> web(kyWeb::create(kyString::IString()));
    if (!web || !web->open(m_url))
        return Failed;
    const int announced = web->contentLength();
    if (announced < 0 || std::size_t(announced) > kMaxBytes)
        return Failed;

    if (!kyOS::File(m_directory).isDirectory())
        kyOS::Filename(m_directory).makeDirectory();
    kyOS::deleteFile(target);
    kyString::IString partPath = target;
    partPath.append(u".part");
    kyOS::deleteFile(partPath);

    DownloadState state = Failed;
    {
        kyOS::File part(partPath);
        m_lastError = part.open(kyOS::ModeWrite);
        if (m_lastError.code() != 0)
            return Failed;
        char buffer[kChunk];
        std::size_t written = 0;
        for (;;) {
            const int n = web->readAt(int(written), buffer, kChunk);
            if (n < 0)
                break;
            if (n == 0) {
                // The body ended: complete when it held what was announced.
                if (announced == 0 || written == std::size_t(announced))
                    state = Completed;
                break;
            }
            if (written + std::size_t(n) > kMaxBytes)
                break;
            m_lastError = part.write(buffer, n);
            if (m_lastError.code() != 0)
                break;
            written += std::size_t(n);
            if (m_abort) {
                state = Aborted;
                break;
            }
        }
        part.close();
    }
    web->close();
    if (state == Completed && kyOS::moveFile(kyOS::Filename(partPath), kyOS::Filename(target)).code() != 0)
        state = Failed;
    if (state != Completed)
        kyOS::deleteFile(partPath);
    return state;
}

void ZnThreadedTaskDownload::emitDownloadState(DownloadState state) { m_downloadState.emit<DownloadState>(state); }
