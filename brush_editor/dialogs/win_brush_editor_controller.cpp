#include "brush_editor/dialogs/win_brush_editor_controller.h"

#include "brush_editor/dialogs/brush_personalization_dialog.h"
#include "canvas/main_window/win_sketch_window_controller.h"
#include "windows/modeless/modeless_dialog_manager.h"

using namespace w32;

ZnWinBrushEditorController::ZnWinBrushEditorController() : m_dialog(std::make_unique<ZnWin32BrushEditorDialog>(*this))
{}

ZnWinBrushEditorController::~ZnWinBrushEditorController() { destroyWindow(); }

void ZnWinBrushEditorController::afterReset(int kind)
{
    if (!(kind & (1 | 16)) || !hasWindow())
        return;
    if (ZnModelessDialogManager::instance().isBrushEditorVisible())
        showWindow();
    else
        hideWindow();
    m_dialog->restorePosition();
}

bool ZnWinBrushEditorController::attach(ZnSketchWindowController* windowController)
{
    auto* controller = dynamic_cast<ZnWinSketchWindowController*>(windowController);
    if (!controller || !controller->window() || !controller->window()->handle())
        return false;
    return attachToWindow(controller->window()->handle());
}

bool ZnWinBrushEditorController::attachToWindow(HWND mainWindow)
{
    if (!mainWindow)
        return false;
    if (hasWindow())
        return true;
    m_mainWindow = mainWindow;
    return m_dialog->create(mainWindow);
}

void ZnWinBrushEditorController::showWindow()
{
    if (hasWindow())
        ShowWindow(m_dialog->hwnd(), SW_SHOW);
}

void ZnWinBrushEditorController::hideWindow()
{
    if (hasWindow())
        ShowWindow(m_dialog->hwnd(), SW_HIDE);
}

bool ZnWinBrushEditorController::isWindowVisible() { return hasWindow() && IsWindowVisible(m_dialog->hwnd()); }

void ZnWinBrushEditorController::destroyWindow()
{
    if (hasWindow())
        DestroyWindow(m_dialog->hwnd());
}

void ZnWinBrushEditorController::setBrushName(const kyString::IString& text)
{
    if (hasWindow())
        m_dialog->setBrushName(text);
}

bool ZnWinBrushEditorController::setIcon(const kyString::IString& path)
{
    return hasWindow() && m_dialog->setIcon(path);
}

void ZnWinBrushEditorController::setEditAvailable(bool on)
{
    if (hasWindow())
        m_dialog->setEditAvailable(on);
}

void ZnWinBrushEditorController::redrawPreview()
{
    if (hasWindow())
        m_dialog->redrawPreview();
}

void ZnWinBrushEditorController::redrawTexture()
{
    if (hasWindow())
        m_dialog->redrawTexture();
}

void ZnWinBrushEditorController::layoutMetaSliders(int count)
{
    if (hasWindow())
        m_dialog->layoutMetaSliders(count);
}

void ZnWinBrushEditorController::layoutCustomPages()
{
    if (hasWindow())
        m_dialog->layoutCustomPages();
}

void ZnWinBrushEditorController::setMetaSliderRange(int index, float min, float max, float step)
{
    if (hasWindow())
        m_dialog->setMetaSliderRange(index, min, max, step);
}

void ZnWinBrushEditorController::setMetaSliderValue(int index, float value)
{
    if (hasWindow())
        m_dialog->setMetaSliderValue(index, value);
}

void ZnWinBrushEditorController::setMetaSliderLabel(int index, const kyString::IString& text)
{
    if (hasWindow())
        m_dialog->setMetaSliderLabel(index, text);
}

void ZnWinBrushEditorController::setWetnessLabel(int index, const kyString::IString& text)
{
    if (hasWindow() && index >= 0 && index <= 2)
        m_dialog->setWetnessLabel(text);
}

void ZnWinBrushEditorController::show(ZnBrushValueField field, float value)
{
    if (hasWindow())
        m_dialog->showValue(field, value);
}

void ZnWinBrushEditorController::range(ZnBrushValueField field, float min, float max)
{
    if (hasWindow())
        m_dialog->setValueRange(field, min, max);
}

void ZnWinBrushEditorController::enableWetness(bool on)
{
    if (hasWindow())
        m_dialog->enableWetness(on);
}

void ZnWinBrushEditorController::showProfileIndex(int index)
{
    if (hasWindow())
        m_dialog->showProfileIndex(index);
}

void ZnWinBrushEditorController::showRotateToStroke(bool on)
{
    if (hasWindow())
        m_dialog->showRotateToStroke(on);
}

void ZnWinBrushEditorController::showTextureType(const kyString::IString& type)
{
    if (hasWindow())
        m_dialog->showTextureType(type);
}

void ZnWinBrushEditorController::setCaptureOn(bool on)
{
    if (hasWindow())
        m_dialog->setCaptureOn(on);
}

void ZnWinBrushEditorController::showClearmixMode(bool on)
{
    if (hasWindow())
        m_dialog->showClearmixMode(on);
}

void ZnWinBrushEditorController::showColorSection(bool on)
{
    if (hasWindow())
        m_dialog->showColorSection(on);
}

void ZnWinBrushEditorController::addProfileName(const kyString::IString& text)
{
    if (hasWindow())
        m_dialog->addProfileName(text);
}

void ZnWinBrushEditorController::addTextureTypeName(const kyString::IString& text)
{
    if (hasWindow())
        m_dialog->addTextureTypeName(text);
}

void ZnWinBrushEditorController::removeTextureTypeName(const kyString::IString& text)
{
    if (hasWindow())
        m_dialog->removeTextureTypeName(text);
}

int ZnWinBrushEditorController::textureTypeIndex() { return hasWindow() ? m_dialog->textureTypeIndex() : 0; }

bool ZnWinBrushEditorController::runPersonalization(ZnBrushPersonalization& choice)
{
    ZnWinBrushPersonalizationController dialog(m_mainWindow);
    return runBrushPersonalization(dialog, choice);
}
