/*
 * Runs the gallery pane modally for opening or saving and answers the pane's questions while it is
 * up. Both kinds of run set the mode and default name first, then share showModal, which builds
 * the providers once, warns about a missing drive, empties the cache and enters the modal loop.
 * Questions about names, formats, works and thumbnails go to m_current, the first provider made;
 * without one the answers are empty or false. Format keys become extension lists here, while the
 * editing of names is left to ZnGalleryNames.
 */
#include "gallery/browser/gallery_window_controller.h"

#include "dialogs/small/save_options_dialog.h"
#include "foundation/files/filename.h"
#include "gallery/browser/cloud_gallery_data_provider.h"
#include "gallery/browser/gallery_window.h"
#include "gallery/file_browser/gallery_name_rules.h"
#include "panes/framework/pane_manager.h"
#include "services/cloud/cloud_service_list.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"
#include "services/shell/message_box.h"

#include <atomic>
#include <cstdlib>

namespace {

// Null until a prompt is installed, and confirmFormat then lets the save through without asking.
std::atomic<ZnGalleryWindowController::DeviceResolutionPrompt> devicePrompt{nullptr};
// The most recently constructed controller. Only that one clears it, so the end of an older
// controller leaves a newer one in place.
ZnGalleryWindowController* liveController = nullptr;

// Falls back to the English text when there is no resource manager, so the prompts can still be
// worded.
kyString::IString localized(const char16_t* english)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedString(english) : kyString::IString(english);
}

// The localized text itself serves as the format string, so a translation has to keep the single
// %S that takes the name.
kyString::IString withName(const char16_t* english, const kyString::IString& name)
{
    kyString::IString text;
    text.format(localized(english).asWChar(), name.asWChar());
    return text;
}

const int kWarning = 1;
const int kButtonsOK = 0;
const int kButtonsOKCancel = 1;

}  // namespace

ZnGalleryWindowController::ZnGalleryWindowController()
{
    galleryWindow()->setController(this);
    liveController = this;
}

ZnGalleryWindowController::~ZnGalleryWindowController()
{
    if (liveController == this)
        liveController = nullptr;
    // The pane may have been handed to another controller since, so its back pointer is cleared
    // only while it still leads here. An empty slot or a pane of another type fails the cast and
    // is skipped.
    if (ZnGalleryWindow* window =
            dynamic_cast<ZnGalleryWindow*>(ZnPaneMgr::instance().at(ZnPaneMgr::GalleryWindowSlot)))
        if (window->controller() == this)
            window->setController(nullptr);
    // The providers are owned here and go last, after the pane has lost its way to them through
    // this controller.
    for (ZnGalleryDataProvider* provider : m_providers)
        delete provider;
}

ZnGalleryWindowController& ZnGalleryWindowController::instance()
{
    static ZnGalleryWindowController* made = [] {
        auto* controller = new ZnGalleryWindowController;
        // Registered after the constructor has run, so at exit the controller is deleted before
        // any static object whose construction finished during that constructor. By then the
        // static pointer is set, and the nested call to instance() merely reads it.
        std::atexit([] { delete &ZnGalleryWindowController::instance(); });
        return controller;
    }();
    return *made;
}

ZnGalleryWindowController* ZnGalleryWindowController::active() { return liveController; }

ZnGalleryWindowController* ZnGalleryWindowController::galleryControllerOf(ZnGalleryWindow* pane)
{
    return pane ? dynamic_cast<ZnGalleryWindowController*>(pane->controller()) : nullptr;
}

void ZnGalleryWindowController::setDeviceResolutionPrompt(DeviceResolutionPrompt prompt) { devicePrompt = prompt; }

bool ZnGalleryWindowController::askDeviceResolutionSave(int maxLayers)
{
    kyString::IString detail;
    detail.format(localized(u"A maximum of %d layers is preserved. Additional top layers will be merged.").asWChar(),
                  maxLayers);
    return showMessageBox(localized(u"This image format resizes the image and changes its orientation to fit the "
                                    u"device."),
                          detail, kWarning, kButtonsOKCancel, kyAnswerOK, u"") == kyAnswerOK;
}

void ZnGalleryWindowController::installAsGalleryWindowPort()
{
    // Passes a function instead of the object, so this line builds no controller; instance() does
    // that when the function is called.
    ZnGalleryWindowPort::setProvider([]() -> ZnGalleryWindowPort* { return &instance(); });
}

ZnPane* ZnGalleryWindowController::pane() { return galleryWindow(); }

ZnGalleryWindow* ZnGalleryWindowController::galleryWindow() { return ZnGalleryWindow::instance(); }

void ZnGalleryWindowController::closeRequested() { endPaneModal(ZnGalleryWindow::Cancelled); }

int ZnGalleryWindowController::runOpen()
{
    galleryWindow()->setMode(ZnGalleryWindow::OpenMode);
    // Keeps the name of an earlier save from turning up in an open run.
    m_defaultName = kyString::IString();
    return showModal();
}

int ZnGalleryWindowController::runSave(const kyString::IString& name, ZnSaveOptionController* options)
{
    // Borrowed, not owned: the destructor does not delete it, and the pane's option questions use
    // it during the run.
    m_optionsHandler = options;
    galleryWindow()->setMode(ZnGalleryWindow::SaveMode);
    m_defaultName = name;
    return showModal();
}

kyString::IString ZnGalleryWindowController::selectedPath() { return galleryWindow()->path(); }

int ZnGalleryWindowController::showModal()
{
    // A separate flag, because an empty provider list is also a finished result: without it, a
    // machine with no drives would be asked for its services again at each run.
    if (!m_providersMade) {
        makeProviders();
        m_providersMade = true;
    }
    // Callers never run the gallery without a drive; answer cancel if one does.
    if (!m_current)
        return ZnGalleryWindow::Cancelled;
    // Only a warning: the pane still opens after the message box is closed.
    checkDriveAvailable();
    m_current->clearCache();
    return runPaneModal();
}

void ZnGalleryWindowController::makeProviders()
{
    ZnGalleryWindow* window = galleryWindow();
    for (ZnCloudService* service : listCloudServices()) {
        auto* provider = new ZnCloudGalleryDataProvider;
        provider->setService(service);
        // The service and the observer are in place before refresh, so whatever the refresh
        // announces can reach the pane.
        provider->addObserver(window);
        provider->refresh();
        m_providers.push_back(provider);
    }
    // The first listed service becomes the current one. With no services it stays null and
    // showModal answers Cancelled.
    m_current = m_providers.empty() ? nullptr : m_providers.front();
}

void ZnGalleryWindowController::checkDriveAvailable()
{
    if (m_current && !m_current->isAvailable())
        showMessageBox(localized(u"Nimbex drive is not available, please install Nimbex desktop companion!"), u"",
                       kWarning, kButtonsOK, kyAnswerOK, u"");
}

kyString::IString ZnGalleryWindowController::pathFor(const kyString::IString& name)
{
    return m_current ? m_current->pathForName(name) : kyString::IString();
}

kyString::IString ZnGalleryWindowController::fileNameOf(const kyString::IString& path)
{
    return kyOS::Filename(path).fileName();
}

bool ZnGalleryWindowController::confirmDelete(const kyString::IString& path)
{
    const int answer =
        showMessageBox(localized(u"Are you sure you want to permanently delete the file?"),
                       localized(u"You can't undo this action."), kWarning, kButtonsOKCancel, kyAnswerOK, u"");
    // False covers a refusal by the user, no provider and a failed delete alike, so the caller
    // cannot tell them apart.
    if (answer == kyAnswerCancel || !m_current)
        return false;
    return m_current->deleteFile(path);
}

bool ZnGalleryWindowController::validateName(const kyString::IString& name)
{
    if (!m_current)
        return false;
    // The drive answers 0 for a usable name, 1 for an invalid one and 2 for one already taken. Any
    // other code refuses the name without a message.
    switch (m_current->checkName(name)) {
    case 0:
        return true;
    case 1:
        showMessageBox(withName(u"The file name \"%S\" is not valid.", name), u"", kWarning, kButtonsOK, kyAnswerOK,
                       u"");
        return false;
    case 2:
        // Only an explicit OK allows the overwrite; any other answer keeps the existing file.
        return showMessageBox(withName(u"\"%S\" already exists. Do you want to replace it?", name),
                              localized(u"A file with the same name already exists. Replacing it will overwrite its "
                                        u"current contents."),
                              kWarning, kButtonsOKCancel, kyAnswerCancel, u"") == kyAnswerOK;
    default:
        return false;
    }
}

bool ZnGalleryWindowController::confirmFormat(const kyString::IString& formatKey)
{
    if (formatKey != kyString::IString(u"QMP"))
        return true;
    // Code 4 saves without asking, code 3 asks with a limit of 4 layers, and any other value, the
    // default 0 included, asks with a limit of 6.
    const int code = *kyUserPreferenceInt::registerOrGet(u"Save for iOS Resolution", 0);
    if (code == 4)
        return true;
    // Read once into a local, so the null test and the call use the same pointer even if the
    // prompt is replaced in between.
    const DeviceResolutionPrompt prompt = devicePrompt;
    return prompt ? prompt(code == 3 ? 4 : 6) : true;
}

kyString::IString ZnGalleryWindowController::extensionsOf(const kyString::IString& formatKey)
{
    // The table is a copy, and the iterator points into it, so it has to live in a local until the
    // extensions are copied out. An unknown key gives an empty list.
    const ZnGalleryFormatTable table = formats();
    const auto found = table.find(formatKey);
    return found == table.end() ? kyString::IString() : found->second.extensions;
}

bool ZnGalleryWindowController::completeName(const kyString::IString& formatKey, kyString::IString& name)
{
    // With the list ".tif;.tiff", "sketch" becomes "sketch.tif", while "sketch.tiff" stays as it
    // is.
    return ZnGalleryNames::completeName(extensionsOf(formatKey), name);
}

bool ZnGalleryWindowController::changeNameFormat(const kyString::IString& formatKey, kyString::IString& name)
{
    return ZnGalleryNames::changeNameFormat(extensionsOf(formatKey), name);
}

std::vector<kyString::IString> ZnGalleryWindowController::formatKeys()
{
    return m_current ? m_current->formatKeys() : std::vector<kyString::IString>();
}

ZnGalleryFormatTable ZnGalleryWindowController::formats()
{
    return m_current ? m_current->formats() : ZnGalleryFormatTable();
}

std::vector<kyString::IString> ZnGalleryWindowController::items()
{
    return m_current ? m_current->sortedNames() : std::vector<kyString::IString>();
}

bool ZnGalleryWindowController::formatHasOptions(const kyString::IString& formatKey)
{
    // False without a handler, so the pane offers options only when a save supplied one and it
    // recognises the format as JPEG.
    return m_optionsHandler && m_optionsHandler->isJpeg(formatKey);
}

void ZnGalleryWindowController::showFormatOptions(const kyString::IString& formatKey)
{
    // The owner's window stands in as the parent; the answer is not used.
    if (m_optionsHandler)
        m_optionsHandler->run(formatKey, nullptr);
}

void ZnGalleryWindowController::startLoading()
{
    if (m_current)
        m_current->start();
}

void ZnGalleryWindowController::stopLoading()
{
    if (m_current)
        m_current->stop();
}

bool ZnGalleryWindowController::thumbnailFor(const kyString::IString& name, ZnGalleryThumbnail& out)
{
    return m_current && m_current->thumbnailFor(name, out);
}
