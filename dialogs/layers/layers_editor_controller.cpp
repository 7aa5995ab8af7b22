#include "dialogs/layers/layers_editor_controller.h"

#include "actions/undo/layer_actions.h"
#include "actions/undo/undo_document_port.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/lsv_base.h"
#include "dialogs/layers/blend_mode_commands.h"
#include "dialogs/layers/layers_editor_actions.h"
#include "dialogs/text_layers/edit_text_layer_controller.h"
#include "marking_menus/menus/mark_menu.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/win_mark_menu.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/actions/action_manager.h"
#include "services/resources/resource_manager.h"
#include "services/shell/message_box.h"
#include "services/shell/wait_cursor.h"
#include "services/values/number_formatter.h"
#include "windows/drawing/draw_image.h"
#include "windows/modeless/editor_controllers.h"
#include "windows/modeless/modeless_dialog_manager.h"

#include <algorithm>
#include <cstring>

using paintcore::PaintManager;

namespace {

constexpr int kCurrentStack = -2;
constexpr uint32_t kHiddenKindBit = 0x40;

ZnLayersEditorController* g_paletteController = nullptr;

PaintManager& paint() { return PaintManager::Instance(); }

kyString::IString localized(const char16_t* text)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedString(text) : kyString::IString(text);
}

// The overlay view of the current canvas, or null.
ZnLSVBase* canvasOverlayView()
{
    if (!ZnSketchViewController::current())
        return nullptr;
    paintcore::LayerStack* stack = paint().GetCurrentLayerStack();
    return stack ? static_cast<ZnLSVBase*>(stack->GetView()) : nullptr;
}

// Calls the visitor with each layer's position, name and flag word from the
// top down, along the stack's list; the visitor answers false to stop.
template <class Visitor>
void walkLayersTopDown(int stackIndex, Visitor visit)
{
    paintcore::LayerStack* stack = paint().GetLayerStack(stackIndex);
    if (!stack)
        return;
    int position = paint().GetLayerCount(stackIndex);
    for (paintcore::Layer* layer = stack->GetTopLayer(); layer && position >= 1;
         layer = layer->GetBelow(), --position) {
        const char* name = layer->GetName();
        if (!visit(position, name ? name : "", layer->GetFlags()))
            return;
    }
}

}  // namespace

const char* const ZnLayersEditorController::kTempSelectionLayerName = "tempSelectionLayerName";

ZnLayersEditorController::ZnLayersEditorController()
{
    updateLayerCounter();
    createMarkerImages();
    stackIndex = paint().GetCurrentStackIndex();
    m_dragStartOpacity = currentLayerOpacity();
    createMarkingMenus();
    kyPreferenceResetEventHandler::registerHandler(this);
}

ZnLayersEditorController::~ZnLayersEditorController()
{
    kyPreferenceResetEventHandler::unregisterHandler(this);
    if (m_opacityBadge)
        if (ZnLSVBase* view = canvasOverlayView())
            view->removeOverlayImage(m_opacityBadge.get(), false, false);
    if (g_paletteController == this)
        g_paletteController = nullptr;
}

ZnLayersEditorController* ZnLayersEditorController::instance() { return g_paletteController; }

void ZnLayersEditorController::setInstance(ZnLayersEditorController* controller) { g_paletteController = controller; }

ilImage* ZnLayersEditorController::loadImage(const kyString::IString& name)
{
    const int scale = uiScale();
    const auto key = std::make_pair(scale, std::u16string(name.c_str()));
    auto found = m_images.find(key);
    if (found != m_images.end())
        return found->second.get();
    kyResourceManager* resources = kyResourceManager::instance();
    ilImageRef image;
    if (resources) {
        if (scale != 1) {
            std::u16string doubled = name.c_str();
            const std::size_t dot = doubled.rfind(u'.');
            if (dot != std::u16string::npos) {
                doubled.insert(dot, u"@2x");
                image = resources->loadImage(doubled.c_str());
            }
        }
        if (!image)
            image = resources->loadImage(name.c_str());
    }
    m_images[key] = image;
    return image.get();
}

int ZnLayersEditorController::popupMenu(kyMarkingMenu& menu, float x, float y, bool flag)
{
    return menu.markMenu() ? menu.markMenu()->popup(x, y, flag) : -1;
}

bool ZnLayersEditorController::confirmWarning(const kyString::IString& text, const kyString::IString& detail)
{
    return showMessageBox(localized(text.c_str()), localized(detail.c_str()), 1, 1, kyAnswerOK, kyString::IString()) ==
           kyAnswerOK;
}

bool ZnLayersEditorController::runTextEditor(paintcore::LayerTextObj*& text)
{
    return static_cast<ZnWinEditTextLayerController&>(ZnEditTextLayerController::instance()).editText(text);
}

int ZnLayersEditorController::updateLayerCounter()
{
    m_layerCounter = paint().GetLayerCount(stackIndex);
    return m_layerCounter;
}

bool ZnLayersEditorController::shouldSkipRefresh()
{
    return !isVisible() || m_refreshBlockCount != 0 || paint().GetCurrentStackIndex() != stackIndex;
}

void ZnLayersEditorController::deleteMarkingMenus()
{
    m_layerMenu.reset();
    m_blendMenu.reset();
}

void ZnLayersEditorController::blockRefresh(bool block, bool refreshWhenUnblocked)
{
    m_refreshBlockCount = std::max(0, m_refreshBlockCount + (block ? 1 : -1));
    if (m_refreshBlockCount == 0 && refreshWhenUnblocked)
        refresh(true, false);
}

int ZnLayersEditorController::currentPosition() const { return paint().GetCurrentLayerPosition(stackIndex); }

void ZnLayersEditorController::selectLayer(int position)
{
    // The refresh blocks of an enclosing merge or undo group stay as they are.
    kyWaitCursor wait;
    const int current = currentPosition();
    if (position != current)
        kyActionManager::instance().submitAction(new ZnChangeLayerAction(true, position, current), true);
}

void ZnLayersEditorController::selectLayerAbove()
{
    const int current = currentPosition();
    if (current <= paint().GetLayerCount(stackIndex) - 1)
        selectLayer(current + 1);
}

void ZnLayersEditorController::selectLayerBelow()
{
    const int current = currentPosition();
    if (current != 1)
        selectLayer(current - 1);
}

void ZnLayersEditorController::submitReorderLayers(int source, int destination)
{
    kyActionManager::instance().submitAction(new ZnReorderLayersAction(source, destination), true);
}

bool ZnLayersEditorController::isTextLayerAt(int position) const
{
    return paint().IsTextLayer(position, kCurrentStack);
}

float ZnLayersEditorController::currentLayerOpacity() const
{
    return paint().GetLayerOpacity(currentPosition(), stackIndex);
}

int ZnLayersEditorController::listedLayerCount() const
{
    int count = paint().GetLayerCount(stackIndex);
    walkLayersTopDown(stackIndex, [&](int, const char* name, uint32_t flags) {
        if (std::strcmp(name, kTempSelectionLayerName) == 0 || (flags & kHiddenKindBit))
            --count;
        return true;
    });
    return std::max(0, count);
}

int ZnLayersEditorController::tempSelectionLayerPosition() const
{
    int found = -1;
    walkLayersTopDown(stackIndex, [&](int position, const char* name, uint32_t) {
        if (std::strcmp(name, kTempSelectionLayerName) != 0)
            return true;
        found = position;
        return false;
    });
    return found;
}

bool ZnLayersEditorController::isAboveTempSelectionLayer(int position) const
{
    const int temp = tempSelectionLayerPosition();
    return temp != -1 && position >= temp;
}

bool ZnLayersEditorController::isCurrentRow(int position) const
{
    const int current = currentPosition();
    return tempSelectionLayerPosition() == -1 ? position == current : position + 1 == current;
}

bool ZnLayersEditorController::isViewInteracting() const
{
    ZnSketchViewController* view = ZnSketchViewController::current();
    return view && view->strokeInProgress();
}

void ZnLayersEditorController::setCursorKind(int kind)
{
    m_cursorKind = kind;
    updateCursor();
}

void ZnLayersEditorController::hoverAt(float x, float y, bool active)
{
    const bool overHandle =
        active && x > 119.0f / float(rowWidth()) && y < 0.5f && paint().GetLayerCount(kCurrentStack) > 1;
    setCursorKind(overHandle ? 1 : 0);
}

int ZnLayersEditorController::pressRow(void* rowWindow, float x, float y, bool isCurrent, int& menuResult)
{
    paint().FinishCurrentLayerEdit();
    hoverAt(x, y, true);
    const float w = float(rowWidth());
    if (x > 119.0f / w) {
        if (y < 0.5f)
            return isCurrent && paint().GetLayerCount(kCurrentStack) > 1 ? 2 : 0;
        menuResult = runBlendMenu(rowWindow, x, y, isCurrent, true);
        return 3;
    }
    if (x >= 104.0f / w && isCurrent && beginOpacityDrag())
        return 1;
    menuResult = runLayerMenu(rowWindow, x, y, isCurrent, true);
    return 0;
}

// Marking menus

void ZnLayersEditorController::createMarkingMenus()
{
    kyPreferenceResetEventHandler* owner = ZnSketchViewController::current();
    // Arguments in reading order: positions 6, 4, 2, 8, 0, 10, 12, 14.
    m_layerMenu = std::make_unique<ZnMarkingMenu>(owner, kDuplicateLayer, kAddLayer, kDeleteLayer, kHideLayer,
                                                  kRenameLayer, kLockLayer, kMergeDown, kMergeAll);
    m_blendMenu = std::make_unique<ZnMarkingMenu>(owner, 620, kLockTransparency, kRasterizeTextLayer, 619,
                                                  kAddTextLayer, 618, kNormalBlend, kEditTextLayer);
}

kyMarkingMenu* ZnLayersEditorController::layerMenu() const { return m_layerMenu.get(); }

kyMarkingMenu* ZnLayersEditorController::blendMenu() const { return m_blendMenu.get(); }

void ZnLayersEditorController::updateLayerMenu()
{
    if (!m_layerMenu)
        return;
    const int p = currentPosition();
    const int n = paint().GetLayerCount(kCurrentStack);
    const bool locked = paint().IsLayerLocked(p, stackIndex);
    m_layerMenu->setItemEnabled(14, n > 1);
    m_layerMenu->setItemEnabled(2, n > 1 && !locked);
    m_layerMenu->setItemEnabled(12, n > 1 && !locked && p > 1 && !paint().IsLayerLocked(p - 1, stackIndex) &&
                                        !paint().IsTextLayer(p - 1, stackIndex));
    m_layerMenu->setItemCommand(10, locked ? kUnlockLayer : kLockLayer);
    m_layerMenu->setItemCommand(8, paint().IsLayerVisible(p, stackIndex) ? kHideLayer : kShowLayer);
}

void ZnLayersEditorController::updateBlendMenu()
{
    if (!m_blendMenu)
        return;
    const int p = currentPosition();
    const int handle = paint().GetLayerHandle(p, stackIndex);
    const bool text = (paint().GetLayerFlags(handle, stackIndex) & 0x4) != 0;
    const bool locked = paint().IsLayerLocked(p, stackIndex);
    const bool visible = paint().IsLayerVisible(p, stackIndex);
    const bool preserve = paint().GetPreserveTransparency(p, stackIndex) != 0;
    const int mode = paint().GetLayerBlendMode(handle, stackIndex);
    m_blendMenu->setItemEnabled(4, !text);
    m_blendMenu->setItemCommand(4, preserve ? kUnlockTransparency : kLockTransparency);
    m_blendMenu->setItemEnabled(14, text && !locked && visible && !preserve);
    m_blendMenu->setItemEnabled(2, text && !locked);
    // The layer's own mode shows its command, the others their plain form.
    for (const ZnBlendModeCommand& item : kBlendModeCommands)
        m_blendMenu->setItemCommand(item.menuPosition, mode == int(item.mode) ? item.command : item.plainCommand);
}

int ZnLayersEditorController::runLayerMenu(void* rowWindow, float x, float y, bool flag, bool convert)
{
    if (!m_layerMenu)
        return -1;
    if (convert)
        menuScreenPosition(rowWindow, x, y);
    updateLayerMenu();
    const int result = popupMenu(*m_layerMenu, x, y, flag);
    if (result != -1)
        performCommand(unsigned(result));
    return result;
}

int ZnLayersEditorController::runBlendMenu(void* rowWindow, float x, float y, bool flag, bool convert)
{
    if (!m_blendMenu)
        return -1;
    updateBlendMenu();
    if (convert)
        menuScreenPosition(rowWindow, x, y);
    const int result = popupMenu(*m_blendMenu, x, y, flag);
    if (result != -1)
        performCommand(unsigned(result));
    return result;
}

// The opacity drag

bool ZnLayersEditorController::beginOpacityDrag()
{
    const int p = currentPosition();
    if (paint().IsLayerLocked(p, stackIndex) || !paint().IsLayerVisible(p, stackIndex) ||
        paint().GetPreserveTransparency(p, stackIndex) != 0)
        return false;
    m_opacityDragActive = true;
    m_dragStartOpacity = currentLayerOpacity();
    showOpacityBadge(true);
    return true;
}

void ZnLayersEditorController::setOpacity(float value, bool commit)
{
    value = std::clamp(value, 0.0f, 1.0f);
    const int p = currentPosition();
    if (commit) {
        if (value != m_dragStartOpacity) {
            kyActionManager::instance().submitAction(new ZnLayerTransparencyAction(value, m_dragStartOpacity, p), true);
            m_dragStartOpacity = value;
        }
    } else {
        paint().SetLayerOpacity(value, p, kCurrentStack);
        markDocumentModified();
    }
    showOpacityBadge(true);
}

void ZnLayersEditorController::endOpacityDrag()
{
    showOpacityBadge(false);
    m_opacityDragActive = false;
}

namespace {

ZnLayersEditorController::ToolPaneTop& toolPaneTop()
{
    static ZnLayersEditorController::ToolPaneTop question;
    return question;
}

}  // namespace

void ZnLayersEditorController::setToolPaneTop(ToolPaneTop question) { toolPaneTop() = std::move(question); }

ZnLayersEditorController::BadgePlacement ZnLayersEditorController::badgeCorner(int viewX, int viewY, int viewWidth,
                                                                               int viewHeight, int badgeWidth,
                                                                               int badgeHeight) const
{
    int bottom = viewY + viewHeight - 20;
    float paneTop = 0, screenY = 0, screenHeight = 0;
    if (isPaneUIEnabled() && toolPaneTop() && toolPaneTop()(&paneTop, &screenY, &screenHeight) &&
        screenY + screenHeight / 2 < paneTop + 0.5f)
        bottom = viewY + 20 + badgeHeight;
    if (isPaletteUIForced()) {
        ZnModelessDialogManager& dialogs = ZnModelessDialogManager::instance();
        int px = 0, py = 0;
        dialogs.toolPalettePosition(px, py);
        if (dialogs.isToolPaletteVisible() && py < viewY + viewHeight / 2)
            bottom = viewY + 20 + badgeHeight;
    }
    return {int(float(viewX) + float(viewWidth) / 2.0f - 1.0f) - badgeWidth / 2, bottom - 1 - badgeHeight};
}

void ZnLayersEditorController::showOpacityBadge(bool show)
{
    ZnLSVBase* view = canvasOverlayView();
    if (!show) {
        if (m_opacityBadge && view)
            view->removeOverlayImage(m_opacityBadge.get(), true, true);
        m_opacityBadge = nullptr;
        return;
    }
    ZnSketchViewController* controller = ZnSketchViewController::current();
    const float scale = controller ? controller->displayScale() : 1.0f;
    const kyString::IString suffix = localized(u" (Opacity)");
    const bool made = !m_opacityBadge;
    if (made) {
        kyString::IString widest(u"100% ");
        widest.append(suffix);
        m_opacityBadge = createScaledTextBadgeImage(nullptr, widest, scale);
    }
    if (!m_opacityBadge)
        return;
    kyString::IString text =
        kyNumberFormatter(kyNumberFormatter::Percent, 0, false).format(currentLayerOpacity() * 100.0);
    text.append(suffix);
    createScaledTextBadgeImage(static_cast<ZnDrawImage*>(m_opacityBadge.get()), text, scale);
    if (!view || !controller)
        return;
    const int width = m_opacityBadge->getXsize(), height = m_opacityBadge->getYsize();
    const int viewHeight = controller->viewHeight();
    // The corner is the overlay's own: its lower-left, rows counted upward.
    const BadgePlacement corner = badgeCorner(0, 0, controller->viewWidth(), viewHeight, width, height);
    if (made || !view->hasOverlayImage(m_opacityBadge.get()))
        view->addOverlayImage(m_opacityBadge.get(), corner.x, corner.y, true, 1.0f, true);
    else
        view->moveOverlayImage(m_opacityBadge.get(), corner.x, corner.y, true);
}
