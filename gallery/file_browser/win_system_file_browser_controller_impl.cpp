/*
 * Asks for a path through the system's open and save dialogs. Each browse fills a
 * ZnFileDialogRequest from the format table, the start folder and, for a save, the proposed name;
 * runDialog puts it either to an installed runner or to kyWinFileDialog. A confirmed path becomes
 * m_resultPath, and for a save the options of its format then have the last word. The runner is
 * shared by all browsers of the process, while folder, name and result belong to one browser.
 */
#include "gallery/file_browser/win_system_file_browser_controller_impl.h"

#include "dialogs/small/save_options_dialog.h"
#include "fileformats/manager/image_file_manager.h"
#include "foundation/files/filename.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"
#include "services/shell/win_file_dialog.h"
#include "windows/dialog/win32_dialog.h"

#include <set>
#include <vector>

namespace {

// The static is built on first use, so a runner can be set at any time. While it is empty,
// runDialog uses the system dialog.
ZnWinSystemFileBrowserControllerImpl::DialogRunner& dialogRunner()
{
    static ZnWinSystemFileBrowserControllerImpl::DialogRunner runner;
    return runner;
}

// The source text is both the key and the fallback, so filters and titles come out untranslated
// when there is no resource manager.
kyString::IString translated(const kyString::IString& text)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedStringOr(text, text) : text;
}

// The formats of the image file manager's table that can (read or write),
// in table order.
std::vector<kyImageFileIO*> formatsThat(bool (kyImageFileIO::*can)() const)
{
    kyImageFileManager& files = kyImageFileManager::get();
    std::vector<kyImageFileIO*> formats;
    for (int i = 0; i < files.ioCount(); ++i)
        if (kyImageFileIO* io = files.ioAt(i); io && (io->*can)())
            formats.push_back(io);
    return formats;
}

void appendTranslated(kyString::IString& filter, const kyImageFileIO::Strings& entries)
{
    for (const kyString::IString& entry : entries)
        filter.append(translated(entry));
}

// Sorts the extensions and lets the set drop one that two formats share.
struct TextOrder {
    bool operator()(const kyString::IString& a, const kyString::IString& b) const { return a.compare(b) < 0; }
};

}  // namespace

void ZnWinSystemFileBrowserControllerImpl::setDialogRunner(DialogRunner runner) { dialogRunner() = std::move(runner); }

kyString::IString ZnWinSystemFileBrowserControllerImpl::openFilter()
{
    kyString::IString filter;
    std::set<kyString::IString, TextOrder> extensions;
    for (kyImageFileIO* io : formatsThat(&kyImageFileIO::canRead)) {
        appendTranslated(filter, io->readFilters());
        extensions.insert(io->readExtensions().begin(), io->readExtensions().end());
    }
    // The joined entry goes in front only now, since it needs the extensions of every readable
    // format. ".bmp" and ".gif" give "*.bmp;*.gif"; without any extension the entry is left out.
    if (!extensions.empty()) {
        kyString::IString joined;
        for (const kyString::IString& extension : extensions) {
            joined.append(joined.isEmpty() ? u"*" : u";*");
            joined.append(extension);
        }
        kyString::IString all;
        // A translation has to keep the single %S, because joined is passed as its argument.
        all.format(translated(u"Image Files|%S|").c_str(), joined.c_str());
        filter.prepend(all);
    }
    filter.append(translated(u"All Files (*.*)|*.*||"));
    return filter;
}

kyString::IString ZnWinSystemFileBrowserControllerImpl::saveFilter()
{
    kyString::IString filter;
    for (kyImageFileIO* io : formatsThat(&kyImageFileIO::canWrite))
        appendTranslated(filter, io->writeFilters());
    // The last entry already ends in one bar, so this makes the double bar that closes the list,
    // as in "*.gld||".
    filter.append(u"|");
    return filter;
}

bool ZnWinSystemFileBrowserControllerImpl::runDialog(const ZnFileDialogRequest& request, kyString::IString& path)
{
    // Lives until the function returns, so it spans the runner and the system dialog alike.
    ZnModelessDialogsDisabled disabled;
    if (dialogRunner())
        return dialogRunner()(request, path);
    kyWinFileDialog dialog(m_owner);
    dialog.setFilter(request.filter);
    dialog.setFilterIndex(request.filterIndex);
    // Empty fields are not passed on, so the dialog keeps its own default for them.
    if (!request.folder.isEmpty())
        dialog.setInitialFolder(request.folder);
    if (!request.name.isEmpty())
        dialog.setFileName(request.name);
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultExtension(request.defaultExtension);
    if (!request.title.isEmpty())
        dialog.setTitle(request.title);
    if (!dialog.run(request.open))
        return false;
    path = dialog.fileName();
    return true;
}

ZnBrowseResult ZnWinSystemFileBrowserControllerImpl::browseForOpen()
{
    ZnFileDialogRequest request;
    request.filter = openFilter();
    request.folder = m_initialFolder;
    // A local path keeps m_resultPath unchanged when the dialog is cancelled.
    kyString::IString path;
    if (!runDialog(request, path))
        return kBrowseCancelled;
    m_resultPath = path;
    return kBrowseChosen;
}

ZnBrowseResult ZnWinSystemFileBrowserControllerImpl::browseForSave(bool saveACopy, ZnSaveOptionController* options)
{
    ZnFileDialogRequest request;
    request.open = false;
    request.filter = saveFilter();
    request.folder = m_initialFolder;
    // "/works/tree.jpg" proposes "tree" with "jpg"; "Untitled" has no extension and takes the
    // preference's. An empty name skips the whole step, so the dialog gets no default extension
    // either.
    if (!m_fileName.isEmpty()) {
        const kyOS::Filename name(m_fileName);
        request.defaultExtension = name.extension();
        if (request.defaultExtension.isEmpty())
            request.defaultExtension =
                *kyUserPreferenceBool::registerOrGet(u"Default save format is Tiff", true) ? u"tif" : u"psd";
        request.name = name.baseName();
    }
    if (saveACopy)
        request.title = translated(u"Save a Copy As");
    kyString::IString path;
    if (!runDialog(request, path))
        return kBrowseCancelled;
    m_resultPath = path;
    const std::string format = kyImageFileManager::get().getFileType(kyOS::Filename(path));
    // The path was stored before the options ran, so a refusal has to clear it, or resultPath
    // would return a path the user backed out of. After a cancelled dialog, by contrast, an
    // earlier result stays.
    if (options && !options->run(kyString::IString(format.c_str()), nullptr)) {
        m_resultPath = kyString::IString();
        return kBrowseCancelled;
    }
    return kBrowseChosen;
}
