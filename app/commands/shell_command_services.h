#pragma once
// The command services as the shell provides them so far: the clipboard,
// mail, printing, web pages and help, the update checks, the about box and
// the playback dialog, message boxes, the file manager's format names, the
// memory dump, the companion program and the cloud service manager's drive.
// The stylus responsiveness and steady stroke windows and the Preferences
// sheet open over the main window; the stylus window asks about the brush
// in use and has the canvas's pen input rebuild its pressure curves.
// While they exist, the automatic update shows its notices with its dialogs.
#include "app/commands/command_services.h"
#include "app/update/auto_update_dialogs_observer.h"
#include "dialogs/small/pen_pressure_dialog.h"
#include "paintcore/memory/image/il_image.h"

#include <functional>
#include <memory>

class ZnShellCommandServices : public ZnCommandServices {
public:
    ZnShellCommandServices();
    ~ZnShellCommandServices() override;
    ZnShellCommandServices(const ZnShellCommandServices&) = delete;
    ZnShellCommandServices& operator=(const ZnShellCommandServices&) = delete;

    // The image the current view gives for printing; null prints nothing.
    std::function<ilImageRef()> printImage;
    // Rebuilds the pressure curves of the current canvas's pen input after
    // the pressure multiplier changed; null while there is no canvas.
    std::function<void()> updatePressureCurves;

    void pageSetup() override;
    void print() override;
    bool canSendMail() override;
    void sendSketch() override;
    bool clipboardHasImage() override;
    void openWebTopic(const kyString::IString& topic) override;
    void showHelpTopic(const kyString::IString& topic) override;
    void showHelpIndex() override;
    void checkForUpdates() override;
    void checkRevisionNotice() override;
    void showAbout() override;
    void editLoopParameters(int& loopCount, float& playbackSpeed) override;
    // The Preferences sheet over the main window, from that page.
    void showPreferences(int page) override;
    void showPenPressureDialog() override;
    void showSteadyStrokeDialog() override;
    int showMessageBox(const kyString::IString& text, int icon, int buttons, int defaultAnswer) override;
    void dumpMemoryUsage() override;
    std::string imageFileType(const kyString::IString& path) override;
    kyString::IString companionCopyPath(const kyString::IString& documentPath) override;
    void launchCompanion(const kyString::IString& copyPath) override;
    void removeCompanionCopies() override;
    // The cloud service manager's drive service, which this system never has.
    ZnCloudDrive* cloudDrive() override;

private:
    // The stylus dialog's view of the brush in use and of the canvas.
    class PenPressureHost : public ZnPenPressureHost {
    public:
        explicit PenPressureHost(ZnShellCommandServices& services) : m_services(services) {}
        const kyBrushPresetParameters* currentBrushParameters() override;
        void updatePressureCurves() override;

    private:
        ZnShellCommandServices& m_services;
    };

    std::unique_ptr<ZnCloudDrive> m_drive;
    PenPressureHost m_penPressureHost{*this};
    ZnAutoUpdateDialogs m_updateDialogs;
};
