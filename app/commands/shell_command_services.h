#pragma once
// The command services as the shell provides them so far: the clipboard,
// mail, printing, web pages and help, the update checks, the about box and
// the playback dialog, message boxes, the file manager's format names, the
// memory dump, the companion program and the cloud service manager's drive.
// The stylus responsiveness and steady stroke windows and the Preferences
// sheet open over the main window. The other dialogs belong to parts of the program that are not here yet;
// their commands do nothing until those parts install services of their own.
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
    // The brush the stylus dialog asks about until the brush tool exists:
    // the default brush, which reacts to pressure; no pressure curves yet.
    class PenPressureHost : public ZnPenPressureHost {
    public:
        const kyBrushPresetParameters* currentBrushParameters() override;
        void updatePressureCurves() override {}
    };

    std::unique_ptr<ZnCloudDrive> m_drive;
    PenPressureHost m_penPressureHost;
    ZnAutoUpdateDialogs m_updateDialogs;
};
