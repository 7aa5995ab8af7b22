/*
 * Carries a file choice from the caller's record to a finished path. run turns the record into a
 * question, then either shows the dialog or, when an answerer is installed, puts the question to
 * it in a loop. Both ways list folders and check names through the same two detail functions, so
 * they follow the same rules. An accepted path goes to finish, which fills in the record. Text is
 * UTF-16 towards callers and UTF-8 for file system calls, with narrow and wide converting at the
 * border.
 */
#include "platform/w32/dialogs/file_dialogs.h"
#include "platform/w32/dialogs/file_dialog_choice.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/dialogs/dialogs.h"
#include "platform/w32/dialogs/message_box.h"

#include "foundation/strings/text_conversion.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>

namespace w32 {
namespace {

// A run that keeps getting answers it must refuse gives up after this many.
constexpr int kMaxAsks = 64;

// Guards g_answerer, which can be replaced from one thread while another starts a dialog.
std::mutex g_mutex;
std::function<detail::FileDialogAnswer(const detail::FileDialogQuestion&)> g_answerer;
// Kept per thread, so a dialog on one thread does not disturb the error another is about to read.
thread_local DWORD t_lastError = 0;

std::string narrow(const std::u16string& text)
{
    // The first call, without a buffer, measures; the second fills. The extra unit of room is the
    // string's own terminator slot. wide works the same way in the other direction.
    const unsigned length = kyString::wideToUTF8(text.c_str(), -1, nullptr, 0, nullptr);
    std::string out(length, '\0');
    if (length)
        kyString::wideToUTF8(text.c_str(), -1, &out[0], length + 1, nullptr);
    return out;
}

std::u16string wide(const std::string& text)
{
    const unsigned length = kyString::utf8ToWide(text.c_str(), -1, nullptr, 0, false, nullptr);
    std::u16string out(length, u'\0');
    if (length)
        kyString::utf8ToWide(text.c_str(), -1, &out[0], length + 1, false, nullptr);
    return out;
}

std::u16string slashes(std::u16string path)
{
    std::replace(path.begin(), path.end(), u'\\', u'/');
    return path;
}

// The patterns of filter pair `index` (from 1); empty: every file.
std::vector<std::string> patternsOf(LPCWSTR filter, DWORD index)
{
    std::vector<std::string> patterns;
    if (!filter)
        return patterns;
    const char16_t* at = filter;
    for (DWORD pair = 1; *at; ++pair) {
        const std::u16string description(at);
        at += description.size() + 1;
        const std::u16string list(at);
        at += list.size() + 1;
        // Index 0 takes the first pair. An index beyond the last pair finds nothing, and the empty
        // result then lets every file through.
        if (pair != index && index != 0)
            continue;
        std::size_t start = 0;
        const std::string narrowList = narrow(list);
        // Without a further ';' the end is the end of the list, so the last pattern is taken too.
        // "*.txt;*.log" gives two patterns, and empty pieces are dropped.
        while (start <= narrowList.size()) {
            const std::size_t end = std::min(narrowList.find(';', start), narrowList.size());
            if (end > start)
                patterns.push_back(narrowList.substr(start, end - start));
            start = end + 1;
        }
        break;
    }
    return patterns;
}

bool matches(const std::vector<std::string>& patterns, const std::string& name)
{
    if (patterns.empty())
        return true;
    // "*.*" is handled apart because fnmatch would demand a dot and hide a file such as "README".
    // Other patterns ignore case.
    for (const std::string& pattern : patterns)
        if (pattern == "*.*" || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            return true;
    return false;
}

// A symbolic link shows only when it leads to somewhere inside the folder.
bool staysInside(const std::string& folder, const std::string& path)
{
    char resolved[PATH_MAX];
    char root[PATH_MAX];
    if (!realpath(path.c_str(), resolved) || !realpath(folder.c_str(), root))
        return false;
    // The closing slash keeps a sibling with the same beginning out: "/data/ab" is not inside
    // "/data/a".
    const std::string inside = std::string(root) + "/";
    return std::string(resolved).compare(0, inside.size(), inside) == 0;
}

void listFolder(const std::string& folder, const std::vector<std::string>& patterns, detail::FileDialogQuestion* q)
{
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0)
            continue;
        // For a link that is let through, stat replaces the link's own details with its target's,
        // so the tests below sort it as the folder or file it leads to. A broken link is skipped.
        if (S_ISLNK(info.st_mode) && (!staysInside(folder, path) || stat(path.c_str(), &info) != 0))
            continue;
        if (S_ISDIR(info.st_mode))
            q->folders.push_back(wide(name));
        else if (S_ISREG(info.st_mode) && matches(patterns, name))
            q->files.push_back(wide(name));
    }
    closedir(directory);
    // readdir gives no useful order. This one compares code units, so "B" comes before "a".
    std::sort(q->folders.begin(), q->folders.end());
    std::sort(q->files.begin(), q->files.end());
}

bool exists(const std::string& path, bool folder)
{
    struct stat info {};
    // stat follows links, and when no folder is demanded anything at that path counts, whatever
    // its kind.
    return stat(path.c_str(), &info) == 0 && (folder ? S_ISDIR(info.st_mode) : true);
}

std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Tells the user (in a box owned by `owner`) and answers whether the choice may stand.
bool accepted(HWND owner, const OPENFILENAMEW* ofn, bool save, const std::string& path)
{
    const std::u16string shown = wide(path);
    // OFN_FILEMUSTEXIST also requires the parent folder, and this goes first so that the user
    // hears about the missing folder rather than the file.
    if ((ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !exists(parentOf(path), true)) {
        MessageBoxW(owner, (shown + u"\nPath does not exist.").c_str(), ofn->lpstrTitle, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!save && (ofn->Flags & OFN_FILEMUSTEXIST) && !exists(path, false)) {
        MessageBoxW(owner, (shown + u"\nFile not found.").c_str(), ofn->lpstrTitle, MB_OK | MB_ICONWARNING);
        return false;
    }
    // Only a Yes lets an existing file be chosen; any other answer is a refusal, and the user can
    // pick another name.
    if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && exists(path, false))
        return MessageBoxW(owner, (shown + u" already exists.\nDo you want to replace it?").c_str(), ofn->lpstrTitle,
                           MB_YESNO | MB_ICONWARNING) == IDYES;
    return true;
}

// Puts the chosen path into the caller's record; false when it does not fit.
BOOL finish(OPENFILENAMEW* ofn, const std::u16string& path, DWORD filterIndex, bool readOnly)
{
    // The size includes the closing NUL. When it does not fit, the record gets only the size
    // needed, low half first: a path of 69999 units needs 70000, stored as 0x1170 and 1.
    if (path.size() + 1 > ofn->nMaxFile) {
        t_lastError = FNERR_BUFFERTOOSMALL;
        if (ofn->nMaxFile >= 2) {
            ofn->lpstrFile[0] = static_cast<char16_t>((path.size() + 1) & 0xFFFF);
            ofn->lpstrFile[1] = static_cast<char16_t>((path.size() + 1) >> 16);
        }
        return FALSE;
    }
    std::copy(path.begin(), path.end(), ofn->lpstrFile);
    ofn->lpstrFile[path.size()] = 0;
    // Without a slash, npos + 1 wraps to 0, the start of the path. For "/docs/a.txt" the name
    // starts at 6 and the extension at 8. A dot in a folder name, or one that begins the file
    // name, is not an extension and gives 0.
    const std::size_t fileStart = path.rfind(u'/') + 1;
    const std::size_t dot = path.rfind(u'.');
    ofn->nFileOffset = static_cast<WORD>(fileStart);
    ofn->nFileExtension = static_cast<WORD>(dot != std::u16string::npos && dot > fileStart ? dot + 1 : 0);
    ofn->nFilterIndex = filterIndex;
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        const std::u16string title = path.substr(fileStart);
        // Unlike the path, a title that is too long is cut to fit and is no error.
        const std::size_t copied = std::min<std::size_t>(title.size(), ofn->nMaxFileTitle - 1);
        std::copy_n(title.begin(), copied, ofn->lpstrFileTitle);
        ofn->lpstrFileTitle[copied] = 0;
    }
    ofn->Flags = readOnly ? ofn->Flags | OFN_READONLY : ofn->Flags & ~OFN_READONLY;
    return TRUE;
}

BOOL run(OPENFILENAMEW* ofn, bool save)
{
    // Cleared first, so that after FALSE a cancelled run reads as 0 and differs from a buffer that
    // was too small.
    t_lastError = 0;
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0)
        return FALSE;
    std::function<detail::FileDialogAnswer(const detail::FileDialogQuestion&)> answerer;
    {
        // The answerer is copied under the lock and called outside it, so it may itself install
        // another answerer without a deadlock.
        std::lock_guard<std::mutex> lock(g_mutex);
        answerer = g_answerer;
    }
    detail::FileDialogQuestion q;
    q.save = save;
    const std::u16string initial = slashes(ofn->lpstrFile);
    const std::size_t slash = initial.rfind(u'/');
    q.name = slash == std::u16string::npos ? initial : initial.substr(slash + 1);
    // A folder in the initial file name wins over lpstrInitialDir: "docs/a.txt" starts in "docs"
    // with "a.txt" in the name field.
    q.folder = slash != std::u16string::npos ? initial.substr(0, slash)
               : ofn->lpstrInitialDir        ? slashes(ofn->lpstrInitialDir)
                                             : u".";
    q.filterIndex = ofn->nFilterIndex ? ofn->nFilterIndex : 1;
    if (!answerer) {
        detail::FileDialogChoice choice;
        if (!detail::showFileDialog(ofn, q, &choice))
            return FALSE;
        return finish(ofn, choice.path, choice.filterIndex, choice.readOnly);
    }
    // Each refusal asks again with a fresh listing, the refused name in q.name and asked one
    // higher. Reaching the limit ends like a cancel.
    for (; q.asked < kMaxAsks; ++q.asked) {
        detail::listFileDialogFolder(ofn, &q);
        const detail::FileDialogAnswer answer = answerer(q);
        if (!answer.ok)
            return FALSE;
        if (answer.filterIndex)
            q.filterIndex = answer.filterIndex;
        std::u16string path;
        if (detail::acceptFileDialogName(ofn->hwndOwner, ofn, &q, answer.name, &path))
            return finish(ofn, path, q.filterIndex, answer.readOnly);
    }
    return FALSE;
}

}  // namespace

void detail::listFileDialogFolder(const OPENFILENAMEW* ofn, FileDialogQuestion* q)
{
    q->folders.clear();
    q->files.clear();
    listFolder(narrow(q->folder), patternsOf(ofn->lpstrFilter, q->filterIndex), q);
}

bool detail::acceptFileDialogName(HWND owner, const OPENFILENAMEW* ofn, FileDialogQuestion* q,
                                  const std::u16string& typed, std::u16string* path)
{
    std::u16string name = slashes(typed);
    // The default extension looks for a dot only after the last slash, so with "txt" the name
    // "v1.2/notes" becomes "v1.2/notes.txt", while "notes.md" stays as it is.
    const std::size_t nameStart = name.rfind(u'/') == std::u16string::npos ? 0 : name.rfind(u'/') + 1;
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt && name.find(u'.', nameStart) == std::u16string::npos)
        name += u"." + std::u16string(ofn->lpstrDefExt);
    *path = !name.empty() && name[0] == u'/' ? name : q->folder + u"/" + name;
    // Stored before the check, so a refused name is still there for the next question.
    q->name = name;
    return !name.empty() && accepted(owner, ofn, q->save, narrow(*path));
}

bool detail::isFolder(const std::u16string& path) { return exists(narrow(path), true); }

void detail::setFileDialogAnswerer(std::function<FileDialogAnswer(const FileDialogQuestion&)> answerer)
{
    // A run already under way keeps the answerer it copied; the change counts from the next run.
    std::lock_guard<std::mutex> lock(g_mutex);
    g_answerer = std::move(answerer);
}

BOOL GetOpenFileNameW(OPENFILENAMEW* ofn) { return run(ofn, false); }

BOOL GetSaveFileNameW(OPENFILENAMEW* ofn) { return run(ofn, true); }

// Reading does not clear the value; the next run on this thread does.
DWORD CommDlgExtendedError() { return t_lastError; }

}  // namespace w32
