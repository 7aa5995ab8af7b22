/*
 * Hands the current document to the user's mail program as an attached file. sendSketch drives it:
 * an optional dialog picks the format and may already have written the file, otherwise the
 * document is saved into a temporary folder, and sendFile passes the path on. The folder is made
 * on first need, shared by later sends and kept until removeTempFolder is called.
 */
#include "app/shell/mail_manager.h"

#include "app/shell/shell_host.h"
#include "app/shell/shell_text.h"
#include "foundation/files/filename.h"
#include "platform/os/launcher.h"
#include "services/shell/message_box.h"
#include "services/shell/wait_cursor.h"

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// Not owned: install points it at a function-local static.
ZnMailManager* s_instance = nullptr;

const char16_t kHelpSentence[] = u"For assistance, refer to the online help.";

// The mail client found on PATH, as posix_spawnp would find it.
bool isOnPath(const std::string& program)
{
    const char* path = ::getenv("PATH");
    std::string list = path ? path : "";
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        // The last entry has no colon after it, so it ends at the list's size. For "/usr/bin:/bin"
        // the entries span 0 to 8 and 9 to 13, then start becomes 14 and the loop ends.
        if (end == std::string::npos)
            end = list.size();
        std::string folder = list.substr(start, end - start);
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

ZnMailManager* ZnMailManager::instance() { return s_instance; }

void ZnMailManager::setInstance(ZnMailManager* manager) { s_instance = manager; }

bool ZnMailManager::canSend()
{
    const ZnShellHost& host = ZnShellHost::installed();
    return host.document && host.hasMainWindowController;
}

bool ZnMailManager::sendSketch()
{
    ZnShellHost& host = ZnShellHost::installed();
    // The conditions of canSend are tested again, so a call made without asking first returns
    // false and does not reach a null document.
    if (!host.document || !host.hasMainWindowController)
        return false;
    kyString::IString extension, path;
    if (host.makeOptionsDialog) {
        if (std::unique_ptr<ZnSendMailOptions> dialog = host.makeOptionsDialog()) {
            // Backing out of the dialog is not a failure, so no message is shown.
            if (!dialog->run())
                return false;
            extension = dialog->extension();
            // Taken before the dialog goes, since its copies go with it.
            path = takeFile(dialog->savedPath());
        }
    }
    kyWaitCursor wait;
    // A path taken from the dialog skips the save, since && then leaves saveToTempFile uncalled.
    if (path.isEmpty() && !saveToTempFile(*host.document, extension, path)) {
        showSendError(shellText(u"Couldn't save the image to a temporary file."));
        return false;
    }
    return sendFile(path);
}

bool ZnMailManager::ensureTempFolder()
{
    if (!m_tempFolder.isEmpty())
        return true;
    const char* tmp = ::getenv("TMPDIR");
    // mkdtemp writes the final name over the six X characters, so it needs a writable string, and
    // it opens the new folder to the current user alone. An unset or empty TMPDIR falls back to
    // /tmp.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/QuillmarchMail.XXXXXX";
    if (!::mkdtemp(&pattern[0]))
        return false;
    m_tempFolder = kyString::IString(pattern.c_str(), kyString::UTF8Encoding);
    return true;
}

bool ZnMailManager::saveToTempFile(ZnMailDocument& document, const kyString::IString& extension,
                                   kyString::IString& path)
{
    kyString::IString base = kyOS::Filename(document.filePath()).baseName();
    if (document.filePath().isEmpty() || base.isEmpty())
        base = shellText(document.isSnapshot() ? u"Snapshot" : u"Sketch");
    base += u".";
    base += extension;
    if (!ensureTempFolder())
        return false;
    kyString::IString file = m_tempFolder;
    file += u"/";
    file += base;
    ::unlink(file.asUTF8());
    if (!document.saveCopyTo(file))
        return false;
    // Set after the save has succeeded; on failure the caller's path is untouched.
    path = file;
    return true;
}

kyString::IString ZnMailManager::takeFile(const kyString::IString& path)
{
    // An empty path comes straight back, which sendSketch takes as the sign to save the document
    // itself.
    if (path.isEmpty() || !ensureTempFolder())
        return path;
    kyString::IString target = m_tempFolder;
    target += u"/";
    target += kyOS::Filename(path).fileName();
    // rename replaces a file of the same name, but fails when the two folders lie on different
    // file systems.
    if (::rename(path.asUTF8(), target.asUTF8()) != 0)
        return path;
    return target;
}

void ZnMailManager::removeTempFolder()
{
    if (m_tempFolder.isEmpty())
        return;
    // Depth first and without following links: only our own files go.
    ::nftw(
        m_tempFolder.asUTF8(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
    // Forgetting the name lets the next save make a fresh folder; otherwise ensureTempFolder would
    // go on answering with the removed one.
    m_tempFolder = kyString::IString();
}

ZnWinMailManager& ZnWinMailManager::install()
{
    static ZnWinMailManager manager;
    setInstance(&manager);
    return manager;
}

bool ZnWinMailManager::sendFile(const kyString::IString& path)
{
    int result = mapiSendFile(ZnShellHost::installed().mainWindow, path, kyString::IString());
    // A send cancelled by the user also ends here, without a message.
    if (result >= 0)
        return true;
    kyString::IString detail;
    if (result == -2) {
        detail = shellText(u"If your e-mail program is not running, start it and try again.");
        detail += u"\n\n";
        detail += shellText(u"You may need to set up a mail account in your e-mail program.");
    }
    showSendError(detail);
    return false;
}

int mapiSendFile(w32::HWND, const kyString::IString& path, const kyString::IString&)
{
    bool exact = true;
    std::string file = path.asUTF8(&exact);
    // Refused before a program is started. The length is counted in UTF-8 bytes, not characters,
    // so accented names reach the limit sooner.
    if (!exact || file.empty() || file.size() >= w32::MAX_PATH)
        return -4;
    // Looked up beforehand so that a missing client gives -1 and a failed run gives -3.
    if (!isOnPath("xdg-email"))
        return -1;
    // Waited for, so that a client that could not be started is reported.
    std::string output;
    return w32::launcher::runProgram({"xdg-email", "--attach", file}, &output) ? 0 : -3;
}

void showSendError(const kyString::IString& detail)
{
    kyString::IString text = detail;
    // The blank line separates two texts, so an empty detail leaves the help sentence alone.
    if (!text.isEmpty())
        text += u"\n\n";
    text += shellText(kHelpSentence);
    showMessageBox(shellText(u"Unable to send the current sketch."), text, 1, 0, kyAnswerOK, kyString::IString());
}
