#pragma once
// The Rondel page of the Preferences sheet (template 3006): the Rondel
// preview, the marking-menu preview and the ten button pictures over the
// page model, and list 1037 of the commands under their headers. Commands
// chosen in the list go on the current item of the live menu at once;
// pictures reach the stored definitions on OK, which also stores the menus
// and writes the Rondel menu file; Cancel rebuilds the live menus from the
// stored definitions.
#include "dialogs/preferences/preferences_page.h"
#include "dialogs/rondel_editor/rondel_editor_controller.h"
#include "dialogs/rondel_editor/rondel_previews.h"

#include <array>
#include <functional>
#include <memory>

class ZnRondelPage : public ZnPreferencesPage, public ZnRondelPreviewHost {
public:
    static constexpr int kRondelPreviewItem = 1050;
    static constexpr int kMenuPreviewItem = 1056;
    static constexpr int kCommandList = 1037;
    // The picture controls of the ten button pictures, by image index.
    static constexpr std::array<int, 10> kImageItems = {1039, 1048, 1047, 1046, 1045, 1051, 1052, 1053, 1054, 1055};

    // Over the tool's menus (the marking-menu tool of the program by
    // default).
    explicit ZnRondelPage(ZnMM* tool);
    ~ZnRondelPage() override;

    int id() const override { return kPrefPageRondel; }
    int templateId() const override { return kRondelPageTemplate; }
    void init(w32::HWND page) override;
    void apply(w32::HWND page) override;
    void command(w32::HWND page, int control, int notification, w32::HWND from) override;
    bool usesResetButton() const override { return true; }
    void resetClicked(w32::HWND page) override;
    void beforeReset(int kinds) override;
    void refreshAfterReset(int kinds) override;
    void changesAccepted() override;
    void changesDiscarded() override;

    void refreshMarkMenuImage() override;
    void refreshRondelImage() override;
    void selectCommandInList(int commandId) override;

    // Refills list 1037 in row order, each row's data its command id.
    void fillCommandList();
    ZnRondelEditorController& editor() { return *m_editor; }
    ZnWin32RondelDibImage* rondelPreview() const { return m_rondelPreview.get(); }
    ZnWin32MarkMenuImage* menuPreview() const { return m_menuPreview.get(); }
    ZnWin32CommandDibImage* imageButton(int index) const { return m_imageButtons[size_t(index)].get(); }

    // The program's canvas Rondel shows the stored pictures again.
    static std::function<void()>& refreshCanvasRondel();

private:
    ZnMM* m_tool;
    std::unique_ptr<ZnRondelEditorController> m_editor;
    std::unique_ptr<ZnWin32RondelDibImage> m_rondelPreview;
    std::unique_ptr<ZnWin32MarkMenuImage> m_menuPreview;
    std::array<std::unique_ptr<ZnWin32CommandDibImage>, 10> m_imageButtons;
    w32::HWND m_list = nullptr;
};

// Fills the sheet's Rondel slot with this page.
void installRondelPage();
