#pragma once
// ZnRondelEditorController: what the preferences sheet and the Rondel
// page's preview windows reach the page model through. It owns the model;
// every operation forwards to it.
#include "dialogs/rondel_editor/preferences_rondel.h"

class ZnRondelEditorController {
public:
    explicit ZnRondelEditorController(ZnMM* tool);
    virtual ~ZnRondelEditorController();

    ilImage* rondelImage(float scale) { return m_page->composedImage(scale); }
    int imageCount() const { return ZnPreferencesRondel::kMenuImageCount; }
    // Kept by the model: the caller neither keeps nor releases it.
    ilImage* markingMenuImage(unsigned index) const { return m_page->menuImage(index); }
    kyMarkMenu* currentMarkMenu() const { return m_page->currentMarkMenu(); }
    bool assignImageToCurrentButton(int imageIndex) { return m_page->assignImage(m_page->currentButton(), imageIndex); }
    bool pressRondelPreview(const ZnPenEvent& event) { return m_page->pressRondel(event); }
    bool pressMarkingMenuPreview(const ZnPenEvent& event) { return m_page->pressMenu(event); }
    void assignCommandToCurrentItem(int commandId) { m_page->assignCommand(commandId); }
    void resetToFactoryDefaults() { m_page->resetToFactoryDefaults(); }
    const ZnRondelCommandMap& commandList() { return m_page->commandList(); }
    void applyButtonImages() { m_page->applyButtonImages(); }

    ZnPreferencesRondel& page() { return *m_page; }

private:
    std::unique_ptr<ZnPreferencesRondel> m_page;
};
