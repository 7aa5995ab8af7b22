/*
 * Runs a small modal popup whose slider changes the current layer's opacity. The dialog reads the
 * starting value from the paint manager through its ZnLayerOpacityTarget, then sends each slider
 * move to the layer lists as an interim value. Releasing the slider sends the final value, commits
 * it and ends the dialog. Opacity is a fraction from 0 to 1 in the code and 0 to 100 on the
 * slider.
 */
#include "dialogs/layers/layer_opacity_dialog.h"

#include "dialogs/layers/layer_pane_link.h"
#include "dialogs/layers/layers_editor_controller.h"
#include "dialogs/layers/name_layer_dialog.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "windows/modeless/editor_controllers.h"

using paintcore::PaintManager;

namespace {

// The layer lists the opacity goes to, palette first.
template <class Visit>
void forEachLayerList(Visit visit)
{
    // The two tests are independent, so the visitor may run twice, once or not at all. Its second
    // argument is true for the pane's list.
    if (isPaletteUIForced())
        if (ZnLayersEditorController* palette = ZnLayersEditorController::instance())
            visit(*palette, false);
    if (isPaneUIEnabled())
        if (ZnLayerPaneLink* pane = ZnLayerPaneLink::instance())
            visit(pane->controller(), true);
}

}  // namespace

float ZnLayerOpacityTarget::currentOpacity()
{
    PaintManager& paint = PaintManager::Instance();
    return paint.GetLayerOpacity(paint.GetCurrentLayerPosition(-2), -2);
}

void ZnLayerOpacityTarget::setOpacity(float value, bool final)
{
    forEachLayerList([&](ZnLayersEditorController& list, bool) { list.setOpacity(value, final); });
}

void ZnLayerOpacityTarget::commit()
{
    forEachLayerList([](ZnLayersEditorController& list, bool pane) {
        // The drag is ended before the redraw. The pane is refreshed through its link, which
        // forEachLayerList has just found to exist.
        list.endOpacityDrag();
        if (pane)
            ZnLayerPaneLink::instance()->refreshLayers();
        else
            list.refresh(true, false);
    });
}

kyString::IString ZnLayerOpacityTarget::captionText(float value)
{
    kyResourceManager* resources = kyResourceManager::instance();
    const kyString::IString format =
        resources ? resources->localizedString(u"Layer Opacity - %d%%") : kyString::IString(u"Layer Opacity - %d%%");
    kyString::IString text;
    // The added half percent makes the cut to int round to the nearest: 0.294 shows 29 and 0.296
    // shows 30.
    text.format(format.c_str(), int((value + 0.005f) * 100.0f));
    return text;
}

ZnWin32LayerTransparencyDialog::ZnWin32LayerTransparencyDialog(int x, int y, w32::HWND owner,
                                                               ZnLayerOpacityTarget& target)
    : m_x(x), m_y(y), m_owner(owner), m_target(target)
{}

w32::INT_PTR ZnWin32LayerTransparencyDialog::run() { return runModal(w32::MAKEINTRESOURCEW(kTemplate), m_owner); }

int ZnWin32LayerTransparencyDialog::onInitDialog()
{
    w32::RECT box{};
    windowRect(box);
    // The window's real size is measured first, because keeping the whole box on screen depends on
    // it.
    keepInsideWorkArea(m_x, m_y, box.right - box.left, box.bottom - box.top);
    w32::SetWindowPos(m_hwnd, nullptr, m_x, m_y, 0, 0, w32::SWP_NOSIZE | w32::SWP_NOZORDER);
    m_opacity = m_target.currentOpacity();
    setSliderRange(kSlider, 0, 100);
    setSliderPos(kSlider, int(m_opacity * 100.0f));
    setSliderTicks(kSlider, 9);  // one every 10
    setTitle(m_target.captionText(m_opacity).c_str());
    return 1;
}

int ZnWin32LayerTransparencyDialog::onHScroll(int code, int, w32::HWND)
{
    const float value = float(getSliderPos(kSlider)) * 0.01f;
    // Codes below TB_ENDTRACK are moves still in progress, so the value is sent as not final.
    if (code < w32::TB_ENDTRACK) {
        setTitle(m_target.captionText(value).c_str());
        m_target.setOpacity(value, false);
        return 1;
    }
    if (code == w32::TB_ENDTRACK) {
        // The final value must reach the lists before commit ends their drag.
        m_target.setOpacity(value, true);
        m_target.commit();
        w32::EndDialog(m_hwnd, 0);
        return 1;
    }
    return 0;
}

int ZnWin32LayerTransparencyDialog::onClose()
{
    w32::EndDialog(m_hwnd, 0);
    return 1;
}

void runLayerOpacityDialog(int x, int y, w32::HWND owner)
{
    if (!owner)
        return;
    // Declared before the dialog, which holds a reference to it, and so destroyed after it.
    ZnLayerOpacityTarget target;
    ZnWin32LayerTransparencyDialog dialog(x, y, owner, target);
    dialog.run();
}
