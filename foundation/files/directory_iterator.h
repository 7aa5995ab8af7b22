#pragma once
// kyOS::DirectoryIterator walks a directory tree level by level (breadth
// first): the root, then every entry of the root in listing order, then the
// entries of the root's first subdirectory, and so on. Listing and status
// go through kyOS::File, so the walk works over any transport.
//
// A symbolic link to a directory is visited but not entered, so a walk
// stays inside its tree and ends even when links form a cycle.
#include "foundation/containers/container_list_of.h"
#include "foundation/strings/istring.h"

namespace kyOS {

struct DirectoryEntry {
    DirectoryEntry() = default;
    // Runs a status query on the path.
    explicit DirectoryEntry(const kyString::IString& path);

    kyString::IString path;
    bool exists = false;
    bool isDirectory = false;
    bool isLink = false;
    bool skipChildren = false;
};

class DirectoryIterator {
public:
    // Trailing separators of the root are dropped (never its first
    // character). A root that does not exist gives no entries.
    explicit DirectoryIterator(const kyString::IString& root);
    virtual ~DirectoryIterator();

    bool hasEntries() const { return !m_queue.empty(); }
    // The current entry; call only while hasEntries().
    const kyString::IString& path() const { return m_queue.front().path; }
    bool isDirectory() const { return m_queue.front().isDirectory; }
    bool isFile() const { return !m_queue.front().isDirectory; }
    // next() will not list the current entry's contents.
    void skipChildren() { m_queue.front().skipChildren = true; }
    // Queues the current directory's entries and moves on.
    void next();

private:
    kyContainer::ListOf<DirectoryEntry> m_queue;
};

}  // namespace kyOS
