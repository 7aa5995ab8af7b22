#include "dialogs/small/send_mail_options_dialog.h"

#include "foundation/files/filename.h"
#include "platform/os/byte_size_text.h"
#include "platform/w32/w32.h"
#include "services/shell/wait_cursor.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

const int kTemplate = 3090;
const int kJpegButton = 1000;
const int kPngButton = 1001;
const int kTiffButton = 1002;
const int kSizesButton = 1003;

void removeFolder(const std::string& folder)
{
    if (DIR* listing = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                ::unlink((folder + "/" + name).c_str());
        }
        ::closedir(listing);
    }
    ::rmdir(folder.c_str());
}

}  // namespace

ZnSendMailOptionsController::ZnSendMailOptionsController(w32::HWND owner, ZnSendMailSketch* sketch)
    : format(u"tif"), m_owner(owner), m_sketch(sketch)
{
    if (m_sketch && !m_sketch->isModified() && !m_sketch->filePath().isEmpty())
        format = kyOS::Filename(m_sketch->filePath()).extension();
}

ZnSendMailOptionsController::~ZnSendMailOptionsController()
{
    if (!m_folder.empty())
        removeFolder(m_folder);
}

bool ZnSendMailOptionsController::ensureFolder()
{
    if (!m_folder.empty())
        return true;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/QuillmarchMailSizes.XXXXXX";
    if (!::mkdtemp(&pattern[0]))
        return false;
    m_folder = pattern;
    return true;
}

bool ZnSendMailOptionsController::cachedFile(kyString::IString& path) const
{
    if (format.isEmpty())
        return false;
    auto found = m_temporaryFiles.find(format.c_str());
    if (found == m_temporaryFiles.end())
        return false;
    path = found->second;
    return true;
}

unsigned ZnSendMailOptionsController::fileSize(const kyString::IString& formatName)
{
    kyString::IString path;
    auto found = m_temporaryFiles.find(formatName.c_str());
    if (found != m_temporaryFiles.end()) {
        path = found->second;
    } else {
        if (!m_sketch || !ensureFolder())
            return 0;
        kyString::IString base = kyOS::Filename(m_sketch->filePath()).baseName();
        if (base.isEmpty())
            base = u"Sketch";
        path = kyString::IString(m_folder.c_str(), kyString::UTF8Encoding) + kyString::IString(u"/") + base +
               kyString::IString(u".") + formatName;
        if (!m_sketch->saveCopyTo(path))
            return 0;
        m_temporaryFiles[formatName.c_str()] = path;
    }
    struct stat info {};
    if (::stat(path.asUTF8(), &info) != 0)
        return 0;
    return static_cast<unsigned>(info.st_size);
}

int ZnWin32SendMailOptionsDialog::onInitDialog()
{
    const kyString::IString& format = m_controller.format;
    const int selected = format == kyString::IString(u"jpg")   ? kJpegButton
                         : format == kyString::IString(u"png") ? kPngButton
                                                               : kTiffButton;
    checkRadioButton(kJpegButton, kTiffButton, selected);
    return 0;
}

void ZnWin32SendMailOptionsDialog::showFileSize(int controlId, const char16_t* formatName)
{
    const unsigned size = m_controller.fileSize(kyString::IString(formatName));
    w32::WCHAR text[64];
    if (size == 0 || !w32::StrFormatByteSizeW(size, text, 63))
        return;
    kyString::IString label = getItemText(controlId, 1024);
    label += u"\r\n";
    label += text;
    setItemText(controlId, label.c_str());
}

int ZnWin32SendMailOptionsDialog::onCommand(int, int controlId)
{
    switch (controlId) {
    case w32::IDOK: {
        const int chosen = firstCheckedButton(kJpegButton, kTiffButton);
        m_controller.format = chosen == kJpegButton ? u"jpg" : chosen == kPngButton ? u"png" : u"tif";
        w32::EndDialog(m_hwnd, w32::IDOK);
        return 1;
    }
    case w32::IDCANCEL:
        w32::EndDialog(m_hwnd, w32::IDCANCEL);
        return 1;
    case kSizesButton: {
        // Each format is written at most once per request.
        enableItem(kSizesButton, false);
        kyWaitCursor wait;
        showFileSize(kJpegButton, u"jpg");
        showFileSize(kPngButton, u"png");
        showFileSize(kTiffButton, u"tif");
        return 1;
    }
    default:
        return 0;
    }
}

bool ZnWinSendMailOptionsController::run()
{
    ZnWin32SendMailOptionsDialog dialog(*this);
    return dialog.runModal(w32::MAKEINTRESOURCEW(kTemplate), owner()) == w32::IDOK;
}

ZnSendMailOptionsController* newSendMailOptionsController(w32::HWND owner, ZnSendMailSketch* sketch)
{
    return new ZnWinSendMailOptionsController(owner, sketch);
}
