/*
 * Lets browser tests answer the file dialog and the save options from plain fields and read back
 * what was asked. ScriptedDialogs puts its runner in the one slot that all browsers of the process
 * share, so the instance built last is the one that answers. ScriptedOptions is passed to a save
 * directly or handed to a controller.
 */
#pragma once
// Scripted answers for the browsers: the system dialogs, the save options
// and the gallery window record what they were asked.
#include "dialogs/small/save_options_dialog.h"
#include "gallery/file_browser/gallery_window_port.h"
#include "gallery/file_browser/win_system_file_browser_controller_impl.h"

#include <string>
#include <vector>

struct ScriptedDialogs {
    std::vector<ZnFileDialogRequest> asked;
    bool confirm = true;
    kyString::IString path;

    ScriptedDialogs()
    {
        // The runner holds this object's address, so the object must stay in place until its
        // destructor takes the runner out again.
        ZnWinSystemFileBrowserControllerImpl::setDialogRunner(
            [this](const ZnFileDialogRequest& request, kyString::IString& chosen) {
                asked.push_back(request);
                // A refusal leaves chosen untouched, as a cancelled system dialog does.
                if (confirm)
                    chosen = path;
                return confirm;
            });
    }
    ~ScriptedDialogs() { ZnWinSystemFileBrowserControllerImpl::setDialogRunner(nullptr); }
};

class ScriptedOptions : public ZnSaveOptionController {
public:
    explicit ScriptedOptions(bool answer) : ZnSaveOptionController(nullptr, &m_resolution), m_answer(answer) {}
    bool run(const kyString::IString& formatName, w32::HWND) override
    {
        // Recorded for refused formats too, so tests can count how often the options were asked.
        formats.push_back(formatName.asUTF8());
        return m_answer;
    }
    bool isJpeg(const kyString::IString& formatName) const override
    {
        return formatName.compareNoCase(kyString::IString(u"JPEG")) == 0;
    }
    std::vector<std::string> formats;

private:
    int m_resolution = 4;
    bool m_answer;
};

inline std::string utf8(const kyString::IString& text) { return text.asUTF8(); }
