#include "foundation/files/directory_iterator.h"

#include "foundation/files/file.h"

namespace kyOS {

using kyString::IString;

namespace {

bool isSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// "…/." and "…/.." name the directory itself and its parent (whatever the
// length: the root "/" lists "/." and "/..").
bool isDotPath(const IString& path)
{
    const std::u16string& t = path.text();
    const size_t n = t.size();
    if (n == 0 || t[n - 1] != u'.')
        return false;
    if (n == 1 || isSeparator(t[n - 2]))
        return true;
    return t[n - 2] == u'.' && (n == 2 || isSeparator(t[n - 3]));
}

}  // namespace

DirectoryEntry::DirectoryEntry(const IString& entryPath) : path(entryPath)
{
    FileInfo info;
    if (stat(path, info).code() == ErrNone && info.exists) {
        exists = true;
        isDirectory = info.isDirectory;
        isLink = info.isLink;
    }
}

DirectoryIterator::DirectoryIterator(const IString& root)
{
    IString trimmed = root;
    while (trimmed.length() > 1 && isSeparator(trimmed.charAt(trimmed.length() - 1)))
        trimmed.erase(trimmed.length() - 1);
    DirectoryEntry entry(trimmed);
    if (entry.exists)
        m_queue.pushBack(entry);
}

DirectoryIterator::~DirectoryIterator() = default;

void DirectoryIterator::next()
{
    if (m_queue.empty())
        return;
    const DirectoryEntry& current = m_queue.front();
    if (current.isDirectory && !current.isLink && !current.skipChildren) {
        File directory(current.path);
        FileTransport::Names paths;
        directory.list(paths, true);
        for (const IString& p : paths) {
            if (isDotPath(p))
                continue;
            DirectoryEntry entry(p);
            if (entry.exists)
                m_queue.pushBack(entry);
        }
    }
    m_queue.popFront();
}

}  // namespace kyOS
