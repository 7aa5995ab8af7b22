/*
 * Keeps directories in search order and looks names up in them, first match winning. Text is split
 * into pieces that pass through the same existence check as single additions, so pieces that are
 * not directories are dropped. Changes to the list discard the joined text, which is rebuilt the
 * next time it is asked for.
 */
#include "foundation/files/search_path.h"

#include "foundation/core/text_split.h"
#include "foundation/files/file.h"
#include "foundation/files/filename.h"

namespace kyOS {

using kyString::IString;

SearchPath::SearchPath() : m_separator(pathListSeparator()) {}

void SearchPath::setFromText(const IString& text, char16_t separator)
{
    m_separator = separator;
    m_loaded = true;
    for (const IString& piece : kyUtil::split(text, separator, true))
        add(piece);
}

void SearchPath::setFromText(const IString& text) { setFromText(text, pathListSeparator()); }

// Going through the full form also puts the separator back to the path-list one.
void SearchPath::setFromText() { setFromText(IString()); }

bool SearchPath::add(const IString& directory)
{
    m_joinedCache = IString();
    if (!isDirectoryPath(directory))
        return false;
    m_directories.pushBack(directory);
    return true;
}

bool SearchPath::prepend(const IString& directory)
{
    m_joinedCache = IString();
    if (!isDirectoryPath(directory))
        return false;
    // The front entry is searched first, so this directory now wins over those already listed.
    m_directories.insert(m_directories.begin(), directory);
    return true;
}

bool SearchPath::remove(const IString& directory)
{
    m_joinedCache = IString();
    for (const IString& entry : m_directories) {
        if (entry == directory) {
            // erase takes the address of the element itself; the loop is left at once because
            // erasing disturbs the range being walked.
            m_directories.erase(&entry);
            return true;
        }
    }
    return false;
}

bool SearchPath::contains(const IString& directory) const
{
    for (const IString& entry : m_directories) {
        if (entry == directory)
            return true;
    }
    return false;
}

const IString& SearchPath::joinedText()
{
    if (m_joinedCache.isEmpty()) {
        for (int i = 0; i < m_directories.size(); ++i) {
            if (i > 0)
                m_joinedCache.append(m_separator);
            m_joinedCache.append(m_directories[i]);
        }
    }
    return m_joinedCache;
}

IString SearchPath::find(const IString& name)
{
    const Filename parsed(name);
    // With /usr/bin and /bin listed, "sh" is tried as /usr/bin/sh and then /bin/sh. A name such as
    // "sub/x" is joined to the directories in the same way only when m_checkRelativeDirectly is
    // off.
    if (parsed.isAbsolute() || (m_checkRelativeDirectly && !parsed.directory().isEmpty()))
        return exists(Filename(name)) ? name : IString();
    for (const IString& directory : m_directories) {
        Filename candidate(directory, name);
        if (exists(candidate))
            return candidate.path();
    }
    return IString();
}

IString SearchPath::findDirectory(const IString& name)
{
    IString found = find(name);
    return found.isEmpty() ? IString() : Filename(found).directory();
}

void SearchPath::clear()
{
    clearEntries();
    m_checkRelativeDirectly = true;
    m_loaded = false;
}

void SearchPath::clearEntries()
{
    m_directories.clear();
    m_joinedCache = IString();
}

}  // namespace kyOS
