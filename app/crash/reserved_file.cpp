/*
 * Reserves a descriptor early and settles later whether its contents get a name or vanish. open
 * picks one of two ways and records it in m_unnamed, which publish and discard follow. Both of
 * these end the reservation by setting the descriptor to -1, so a second call does nothing.
 */
#include "app/crash/reserved_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace kyDRX {

namespace {

bool copyInto(char* target, std::size_t capacity, const std::string& text)
{
    if (text.size() >= capacity)
        return false;
    std::memcpy(target, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

bool ReservedFile::open(const std::string& folder, const std::string& name)
{
    discard();
    if (folder.empty() || !copyInto(m_target, sizeof m_target, folder + "/" + name))
        return false;
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (m_fd >= 0) {
        // The name is given through /proc, which a chroot may lack.
        std::snprintf(m_source, sizeof m_source, "/proc/self/fd/%d", m_fd);
        if (::access(m_source, F_OK) == 0) {
            m_unnamed = true;
            return true;
        }
        ::close(m_fd);
        m_fd = -1;
    }
    std::string pattern = folder + "/." + name + ".XXXXXX";
    // Checked before the temporary exists, so the copy of its path below cannot fail and leave a
    // file nobody can remove.
    if (pattern.size() >= sizeof m_source)
        return false;
    m_fd = ::mkstemp(&pattern[0]);
    if (m_fd < 0)
        return false;
    ::fcntl(m_fd, F_SETFD, FD_CLOEXEC);
    m_unnamed = false;
    copyInto(m_source, sizeof m_source, pattern);
    return true;
}

bool ReservedFile::publish()
{
    if (m_fd < 0)
        return false;
    bool named = false;
    if (m_unnamed) {
        // The link needs the descriptor open; a file of the name goes first,
        // as a rename would replace it.
        ::unlink(m_target);
        // The source is a symbolic link under /proc; without AT_SYMLINK_FOLLOW the call would try
        // to link that entry instead of the open file.
        named = ::linkat(AT_FDCWD, m_source, AT_FDCWD, m_target, AT_SYMLINK_FOLLOW) == 0;
        ::close(m_fd);
    } else {
        ::close(m_fd);
        named = ::rename(m_source, m_target) == 0;
    }
    m_fd = -1;
    return named;
}

void ReservedFile::discard()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    // An unnamed file disappears with its last descriptor; only the temporary has a name to
    // remove.
    if (!m_unnamed)
        ::unlink(m_source);
    m_fd = -1;
}

}  // namespace kyDRX
