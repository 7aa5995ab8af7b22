#pragma once
// ZnGalleryWindowController: the controller of the gallery pane. It owns one
// data provider per cloud drive, runs the pane modally for opening or saving
// a work, turns the provider's answers into the gallery's prompts, completes
// file names with a format's extension and hands the works layouts the
// cached thumbnails. All of it runs on the user-interface thread.
#include "gallery/browser/gallery_thumbnail.h"
#include "gallery/file_browser/gallery_window_port.h"
#include "panes/framework/pane_controller.h"
#include "services/cloud/gallery_item_info.h"

#include <vector>

class ZnGalleryDataProvider;
class ZnGalleryWindow;
class ZnSaveOptionController;

class ZnGalleryWindowController : public ZnPaneController, public ZnGalleryWindowPort {
public:
    // Asks whether a save may shrink the sketch to a device resolution that
    // keeps maxLayers layers; installed while a main window exists.
    using DeviceResolutionPrompt = bool (*)(int maxLayers);

    ZnGalleryWindowController();
    ~ZnGalleryWindowController() override;

    // Made on first use with its pane; destroyed at exit.
    static ZnGalleryWindowController& instance();
    // The live controller (the instance, or one a test made), else null.
    static ZnGalleryWindowController* active();
    // The pane's controller when it is a gallery controller, else null.
    static ZnGalleryWindowController* galleryControllerOf(ZnGalleryWindow* pane);
    static void setDeviceResolutionPrompt(DeviceResolutionPrompt prompt);
    // Makes the instance the gallery that the file browsers run.
    static void installAsGalleryWindowPort();
    // The main window's warning that a device-resolution save resizes and
    // turns the sketch; true for OK. What the application installs.
    static bool askDeviceResolutionSave(int maxLayers);

    ZnPane* pane() override;
    ZnGalleryWindow* galleryWindow();
    void closeRequested() override;

    // Modal results: 1 OK, 0 cancel, -1 go to the local browser.
    int runOpen() override;
    int runSave(const kyString::IString& name, ZnSaveOptionController* options) override;
    kyString::IString selectedPath() override;
    // Makes the providers at the first run, reports a missing drive, clears
    // the current provider's cache and runs the pane.
    int showModal();

    // Asked by the pane.
    kyString::IString defaultName() const { return m_defaultName; }
    kyString::IString pathFor(const kyString::IString& name);
    kyString::IString fileNameOf(const kyString::IString& path);
    // Asks first; true when the work was deleted.
    bool confirmDelete(const kyString::IString& path);
    // A save in the program's own format may have to fit a device.
    bool confirmFormat(const kyString::IString& formatKey);
    // Appends the format's default extension unless the name already ends
    // in one of its extensions (whole extension, case ignored). Always true.
    bool completeName(const kyString::IString& formatKey, kyString::IString& name);
    // The base name with the format's default extension; false when empty.
    bool changeNameFormat(const kyString::IString& formatKey, kyString::IString& name);
    // Shows the invalid-name and replace prompts; true to go on.
    bool validateName(const kyString::IString& name);
    std::vector<kyString::IString> formatKeys();
    ZnGalleryFormatTable formats();
    std::vector<kyString::IString> items();
    bool formatHasOptions(const kyString::IString& formatKey);
    void showFormatOptions(const kyString::IString& formatKey);
    void startLoading();
    void stopLoading();

    // Asked by the works layouts.
    bool thumbnailFor(const kyString::IString& name, ZnGalleryThumbnail& out);

    ZnGalleryDataProvider* currentProvider() const { return m_current; }
    const std::vector<ZnGalleryDataProvider*>& providers() const { return m_providers; }
    ZnSaveOptionController* optionsHandler() const { return m_optionsHandler; }

private:
    void makeProviders();
    void checkDriveAvailable();
    // The format's extension list; its first four characters are the
    // default extension.
    kyString::IString extensionsOf(const kyString::IString& formatKey);

    std::vector<ZnGalleryDataProvider*> m_providers;
    ZnGalleryDataProvider* m_current = nullptr;
    bool m_providersMade = false;
    kyString::IString m_defaultName;
    ZnSaveOptionController* m_optionsHandler = nullptr;
};
