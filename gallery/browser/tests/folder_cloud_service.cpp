/*
 * Plays a cloud drive over a local folder, with inotify reporting the changes. watchChanges starts
 * a thread that lists the works already present and then turns events into callbacks of kind 0 for
 * new, 1 for rewritten and 2 for gone. The callbacks therefore run on the watcher thread, not on
 * the caller's. stopWatching wakes that thread through an eventfd and joins it before the shared
 * state is torn down. The other questions are answered straight from the file system.
 */
#include "gallery/browser/tests/folder_cloud_service.h"

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace {

std::string utf8(const kyString::IString& text) { return text.asChar(kyString::UTF8Encoding); }

kyString::IString wide(const std::string& text) { return kyString::IString(text.c_str(), kyString::UTF8Encoding); }

// The match is case-sensitive and needs something before the extension: "a.png" is a work, "A.PNG"
// and a bare ".png" are not.
bool isWork(const std::string& name)
{
    for (const char* ext : {".png", ".tif", ".tiff"}) {
        const std::string e(ext);
        if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)
            return true;
    }
    return false;
}

// False when the file cannot be examined, and when is then left unchanged.
bool modified(const std::string& path, timespec& when)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    when = st.st_mtim;
    return true;
}

// Cuts at the last dot only, so "/x/a.b.tif" gives "a.b".
std::string baseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// The result of mkdir is ignored, so a sub-folder that already exists is accepted. inotify does
// not descend into sub-folders, so thumbnails written there are not reported as works.
FolderCloudService::FolderCloudService(const std::string& folder) : folder(folder)
{
    ::mkdir((folder + "/.thumbs").c_str(), 0700);
}

FolderCloudService::~FolderCloudService() { stopWatching(); }

std::vector<kyString::IString> FolderCloudService::listFormats(ZnGalleryFormatTable& table)
{
    table[u"PNG"] = ZnGalleryFormat{u"PNG", u"PNG Image", u".png"};
    table[u"TIFF"] = ZnGalleryFormat{u"TIFF", u"TIFF Image", u".tif;.tiff"};
    return {u"TIFF", u"PNG"};
}

void FolderCloudService::watchChanges(ChangeCallback callback, void* context)
{
    // Ends an earlier watch first, since assigning to a thread that is still joinable would
    // terminate the program.
    stopWatching();
    m_callback = callback;
    m_context = context;
    m_inotify = ::inotify_init1(IN_CLOEXEC);
    m_stopEvent = ::eventfd(0, EFD_CLOEXEC);
    // Watching starts before the listing, so no work slips between them.
    ::inotify_add_watch(m_inotify, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM);
    // Started last, so the thread sees the callback, context and descriptors already set.
    m_watcher = std::thread([this] { watch(); });
}

// Does nothing if no watch is running, so the destructor can call it regardless. It must not be
// called from the callback, because the watcher thread would then try to join itself.
void FolderCloudService::stopWatching()
{
    if (!m_watcher.joinable())
        return;
    // An eventfd takes exactly eight bytes per write, hence the 64-bit type.
    const uint64_t one = 1;
    (void)!::write(m_stopEvent, &one, sizeof one);
    // The join comes before the descriptors are closed and m_known is cleared, because the thread
    // uses all of them until it returns.
    m_watcher.join();
    ::close(m_inotify);
    ::close(m_stopEvent);
    m_known.clear();
}

void FolderCloudService::report(const std::string& path, int kind)
{
    ZnGalleryItemInfo info;
    info.name = wide(path);
    timespec when{};
    // A removed work has no file left to date and gets the empty info. A file that vanishes before
    // this check is still reported under its name, without dates.
    if (kind != 2 && modified(path, when)) {
        std::tm local{};
        localtime_r(&when.tv_sec, &local);
        info.orderDate = kyDate::fromTm(local);
        info.firstDate = info.orderDate;
    } else if (kind == 2) {
        info = ZnGalleryItemInfo::empty();
    }
    m_callback(wide(path), info, kind, m_context);
}

void FolderCloudService::watch()
{
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // A file that arrives between the start of the watch and this listing also has an
            // event queued. Remembering it here makes that event a change, not a second addition.
            if (isWork(name) && m_known.insert(folder + "/" + name).second)
                report(folder + "/" + name, 0);
        }
        ::closedir(dir);
    }
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{m_inotify, POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
            return;
        const ssize_t got = ::read(m_inotify, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events vary in length, and one read can return several. The offset moves on before
            // the name is tested, so skipping a file that is not a work cannot stall the loop.
            at += ssize_t(sizeof(inotify_event) + event->len);
            const std::string name = event->len ? event->name : "";
            if (!isWork(name))
                continue;
            const std::string path = folder + "/" + name;
            if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
                m_known.erase(path);
                report(path, 2);
            } else {
                // insert tells whether the path was new: the first write of new.png reports 0, the
                // next one 1.
                report(path, m_known.insert(path).second ? 0 : 1);
            }
        }
    }
}

int FolderCloudService::checkName(const kyString::IString& name)
{
    // Empty text, ".", ".." and "a/b.png" are invalid. Any existing entry, even a directory,
    // counts as taken.
    const std::string text = utf8(name);
    if (text.empty() || text.find('/') != std::string::npos || text == "." || text == "..")
        return 1;
    timespec when{};
    return modified(folder + "/" + text, when) ? 2 : 0;
}

kyString::IString FolderCloudService::pathForName(const kyString::IString& name)
{
    return wide(folder + "/" + utf8(name));
}

bool FolderCloudService::deleteFile(const kyString::IString& name)
{
    // The name is already a full path. m_known is left alone because it belongs to the watcher
    // thread, which reports the removal itself when it sees the file go.
    return !refuseDeletes && ::unlink(utf8(name).c_str()) == 0;
}

bool FolderCloudService::thumbnailPath(const kyString::IString& name, kyString::IString& path)
{
    // The extension is replaced, so q.tif has its thumbnail in .thumbs/q.png.
    path = wide(folder + "/.thumbs/" + baseName(utf8(name)) + ".png");
    return true;
}

bool FolderCloudService::isThumbnailCurrent(const kyString::IString& name, const kyString::IString& path)
{
    timespec work{}, thumb{};
    if (!modified(utf8(name), work) || !modified(utf8(path), thumb))
        return false;
    // Equal times count as current. Within the same second the nanoseconds decide, which matters
    // when a test writes both files in quick succession.
    return thumb.tv_sec > work.tv_sec || (thumb.tv_sec == work.tv_sec && thumb.tv_nsec >= work.tv_nsec);
}

void FolderCloudService::thumbnailWritten(const kyString::IString&) { ++thumbnailsWritten; }
