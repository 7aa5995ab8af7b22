/*
 * Makes uniquely named files and deletes old ones left in temporary directories. The public naming
 * functions all end in makeUniqueIn, which creates the file as it picks the name; the text
 * variants only convert the resulting Filename. Cleaning lists a directory, filters entries by
 * name first, then by type, owner and age, and counts what was really deleted.
 */
#include "foundation/files/temp_files.h"

#include "foundation/files/file.h"
#include "foundation/files/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <ctime>
#include <string>

namespace kyOS {

using kyString::IString;

namespace {

constexpr std::time_t StaleAfterSeconds = 7 * 24 * 3600;

// Creates the file exclusively, so that the name is the caller's alone
// until the caller deletes it.
Filename makeUniqueIn(const IString& directory, const char16_t* prefix, const IString& extension)
{
    std::string suffix = std::to_string(::getpid());
    if (!extension.isEmpty())
        suffix += std::string(".") + extension.asUTF8();
    std::string path = directory.asUTF8();
    if (path.empty() || path.back() != '/')
        path += '/';
    path += IString(prefix).asUTF8();
    // mkostemps replaces the six X characters and needs the exact length of what follows them. For
    // extension "txt" and process id 4321 the template ends in "XXXXXX4321.txt", with a suffix of
    // 8.
    path += "XXXXXX" + suffix;
    FileDescriptor fd(::mkostemps(&path[0], static_cast<int>(suffix.size()), O_CLOEXEC));
    if (!fd.isOpen())
        return Filename();
    return Filename(path.c_str());
}

bool endsWith(const std::u16string& text, const char16_t* tail)
{
    std::u16string t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The names that the suite's programs give their scratch files; i is where
// the entry's own name begins in its full path.
bool isStaleCandidate(const std::u16string& path, size_t i)
{
    const size_t L = path.size();
    if (L < i)
        return false;
    const std::u16string name = path.substr(i);
    auto begins = [&](const char16_t* head) { return name.compare(0, std::u16string(head).size(), head) == 0; };
    if (L >= i + 13 && begins(u"tov") && endsWith(path, u".unload"))
        return true;
    if (L >= i + 15 && begins(u"tovakTempWire."))
        return true;
    if (L >= i + 5 && endsWith(path, u".ac$"))
        return true;
    // "jam123out7" fits exactly: 10 characters, a digit last and "out" just before it.
    if (L >= i + 10 && begins(u"jam") && isDigit(path[L - 1]) && path.compare(L - 4, 3, u"out") == 0)
        return true;
    // The same idea with an ending: in "jam12345cmd7.bat" the digit is fifth from the end and
    // "cmd" starts eighth from the end.
    if (L >= i + 14 && begins(u"jam") && endsWith(path, u".bat") && isDigit(path[L - 5]) &&
        path.compare(L - 8, 3, u"cmd") == 0)
        return true;
    return false;
}

}  // namespace

Filename tempDirectory()
{
    const char* dir = std::getenv("TMPDIR");
    return Filename((dir && *dir) ? dir : "/tmp");
}

Filename makeTempFilename(const IString& extension, const char16_t* prefix)
{
    return makeUniqueIn(tempDirectory().path(), prefix ? prefix : u"OQTMP", extension);
}

Filename makeRecoveryFilename(const Filename& directory, const char16_t* prefix, const IString& extension)
{
    return makeUniqueIn(directory.path(), prefix ? prefix : u"recover", extension);
}

char* newTempFilenameChar(const IString& extension)
{
    Filename name = makeTempFilename(extension);
    return name.isEmpty() ? nullptr : name.path().newCharCopy(kyString::UTF8Encoding);
}

char16_t* newTempFilenameWChar(const IString& extension)
{
    Filename name = makeTempFilename(extension);
    return name.isEmpty() ? nullptr : name.path().newWCharCopy();
}

char* newTempDirectoryChar() { return tempDirectory().path().newCharCopy(kyString::UTF8Encoding); }

char16_t* newTempDirectoryWChar() { return tempDirectory().path().newWCharCopy(); }

int cleanTempDirectory(const Filename& directory)
{
    File dir(directory);
    FileTransport::Names entries;
    dir.list(entries, true);

    const std::time_t cutOff = std::time(nullptr) - StaleAfterSeconds;
    const std::u16string& d = directory.path().text();
    // Entries carry the directory in front, so the separator is counted unless the directory
    // already ends in one: "/tmp" and "/tmp/" both give 5.
    const size_t nameStart = d.size() + ((d.empty() || d.back() != u'/') ? 1 : 0);
    const uid_t me = ::geteuid();
    int removed = 0;
    for (const IString& entry : entries) {
        if (!isStaleCandidate(entry.text(), nameStart))
            continue;
        // Only plain files of this user: never a link, a folder, or another
        // user's file that happens to carry such a name.
        struct ::stat st;
        const char* path = entry.asUTF8();
        // lstat looks at the entry itself, so a link is rejected as not regular instead of being
        // judged by the file it points to.
        if (::lstat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me)
            continue;
        // A file that cannot be deleted is left out of the count and does not stop the loop.
        if (st.st_mtime < cutOff && ::unlink(path) == 0)
            ++removed;
    }
    return removed;
}

int cleanTempFiles()
{
    const Filename temp = tempDirectory();
    int removed = cleanTempDirectory(temp);
    const Filename slashTmp("/tmp");
    // When the temporary directory is already "/tmp", a second pass would only repeat the first.
    if (temp.path() != slashTmp.path()) {
        FileInfo info;
        if (stat(slashTmp, info).code() == ErrNone && info.isDirectory)
            removed += cleanTempDirectory(slashTmp);
    }
    return removed;
}

}  // namespace kyOS
