#include "app/program/rondel_wiring.h"
#include "app/program/tool_pane_place.h"

#include "app/commands/application_commands.h"
#include "canvas/controller/gesture_suspension.h"
#include "canvas/document/sketch_document.h"
#include "canvas/document/view_actions.h"
#include "canvas/view/layer_stack_view.h"
#include "canvas/window/win_sketch_view_controller.h"
#include "dialogs/rondel_editor/rondel_page.h"
#include "foundation/undo/undo.h"
#include "marking_menus/dispatch/mm_services.h"
#include "marking_menus/rondel/canvas_readout.h"
#include "marking_menus/rondel/sketch_rondel.h"
#include "services/actions/action_manager.h"
#include "services/preferences/user_preference.h"
#include "tools/actions/brush_actions.h"
#include "tools/actions/color_action.h"
#include "tools/core/sketch_tool_manager.h"
#include "windows/hidpi/hidpi_images.h"

#include <climits>

using kyString::IString;

struct ZnRondelWiring::Alive {
    ZnSketchRondel* rondel = nullptr;
};

// The canvas as the widget sees it; the widget's picture is an overlay of
// the layer-stack view above every other.
class ZnRondelWiring::Host : public ZnRondelHost {
public:
    explicit Host(ZnWinSketchViewController& canvas) : m_canvas(canvas) {}

    int viewWidth() const override { return m_canvas.viewWidth(); }
    bool setCornerImage(ilImage* image, int x, int y) override
    {
        ZnLayerStackView* view = m_canvas.window().stackView();
        if (!view)
            return false;
        if (view != m_view || !m_image || !view->hasOverlayImage(m_image.get())) {
            ZnOverlayItem* item = view->addOverlayImage(image, x, y, true, 1.0f, true);
            view->setOverlayItemZ(item, INT_MAX, true);
        } else {
            if (image != m_image.get())
                view->replaceOverlayImage(m_image.get(), image, false);
            // Forced: the picture may have been composed again in place.
            view->moveOverlayImage(image, x, y, true);
        }
        m_view = view;
        m_image = image;
        return true;
    }
    void showTooltip(const IString& text) override { m_canvas.setToolTip(text); }
    void hideTooltip(bool immediately) override { m_canvas.hideToolTip(immediately); }
    void viewToScreen(float* x, float* y) const override { m_canvas.clientToScreen(x, y); }
    kyColorRGBA currentColor() const override { return m_canvas.initialColor(); }
    void setCurrentColor(const kyColorRGBA& colour) override { m_canvas.setInitialColor(colour); }
    void setCursor(int id) override
    {
        m_canvas.router().setCursor(id);
        m_canvas.refreshCursor();
    }
    kyUndo::Manager* undoManager() const override { return kyUndo::Manager::global(); }
    // The popup took the pen's release, which would have resumed them.
    void resumeGestures() override
    {
        if (ZnGestureSuspension* gestures = ZnGestureSuspension::installed())
            gestures->resumeGestures();
    }
    bool isHiDpi() const override { return isHiDpiDisplay(); }

    // Before the widget goes: its picture leaves the view.
    void removeCornerImage()
    {
        ZnLayerStackView* view = m_canvas.window().stackView();
        if (view && view == m_view && m_image)
            view->removeOverlayImage(m_image.get(), false, true);
        m_image = ilImageRef();
    }

private:
    ZnWinSketchViewController& m_canvas;
    ZnLayerStackView* m_view = nullptr;
    ilImageRef m_image;
};

// The canvas as the readout badge sees it, with the tool pane that may
// cover its top.
class ZnRondelWiring::ReadoutHost : public ZnCanvasReadoutHost {
public:
    explicit ReadoutHost(ZnWinSketchViewController& canvas) : m_canvas(canvas) {}

    ZnLSVBase* layerStackView() override { return m_canvas.window().stackView(); }
    ilTile viewBounds() override { return ilTile(0, 0, 0, m_canvas.viewWidth(), m_canvas.viewHeight(), 1); }
    float displayScale() override { return m_canvas.displayScale(); }
    bool toolPaneRects(float* paneY, float* mainY, float* mainHeight) override
    {
        ZnToolPanePlace place;
        if (!toolPanePlace(w32::GetAncestor(m_canvas.window().handle(), w32::GA_ROOT), &place))
            return false;
        *paneY = place.paneY;
        *mainY = place.mainY;
        *mainHeight = place.mainHeight;
        return true;
    }

private:
    ZnWinSketchViewController& m_canvas;
};

// The application commands the dispatch runs.
class ZnRondelWiring::Commands : public ZnMMAppCommands {
public:
    explicit Commands(ZnApplicationCommands& commands) : c(commands) {}

    void selectAll() override { c.selectAll(); }
    void deselect() override { c.deselect(); }
    void clear() override { c.clear(); }
    void copyLayer() override { c.copy(); }
    void copyMerged() override { c.copyMerged(); }
    void paste() override { c.paste(); }
    void cut() override { c.cut(); }
    void cropToSelection() override { c.cropToSelection(); }
    void cropTool() override { c.crop(); }
    void addImage() override { c.addImage(); }
    void brightnessContrast() override { c.brightnessContrast(); }
    void hueSaturation() override { c.hueSaturation(); }
    void colorBalance() override { c.colorBalance(); }
    void grayscale() override { c.grayscale(); }
    void invert() override { c.invert(); }
    void rotateCanvasLeft() override { c.rotateCanvasLeft(); }
    void rotateCanvasRight() override { c.rotateCanvasRight(); }
    void mirrorCanvas() override { c.mirrorCanvas(); }
    void flipCanvasVertical() override { c.flipCanvasVertical(); }
    void mirrorLayer() override { c.mirrorLayer(); }
    void flipLayerVertical() override { c.flipLayerVertical(); }
    void toggleSymmetryX() override { c.toggleSymmetryX(); }
    void toggleSymmetryY() override { c.toggleSymmetryY(); }
    bool isCurrentLayerPaintable() const override { return c.isCurrentLayerPaintable(); }
    bool hasActiveSelection() const override { return c.hasActiveSelection(); }
    bool clipboardHasImage() const override { return c.canPaste(); }
    bool isLayerCommandEnabled(int command) const override
    {
        switch (command) {
        case 592:
            return c.layerMarkingCommandEnabled592();
        case 593:
            return c.layerMarkingCommandEnabled593();
        case 594:
            return c.layerMarkingCommandEnabled594();
        case 603:
            return c.layerMarkingCommandEnabled603();
        default:
            return false;
        }
    }

private:
    ZnApplicationCommands& c;
};

// The widget as the view controller sees it, and what building it takes:
// the widget is made before, so the maker lends it; the brush and window
// modes go through their actions.
class ZnRondelWiring::Maker : public ZnRondelMaker, public ZnRondelPort {
public:
    explicit Maker(ZnSketchRondel& rondel) : m_rondel(rondel) {}
    ZnRondelPort* makeRondel() override { return this; }
    void changeBrush(int command) override
    {
        kyActionManager::instance().submitAction(new ZnChangeBrushAction(command), true);
    }
    void submitWindowState(bool nub, bool fullScreen, bool leftHanded) override
    {
        kyActionManager::instance().submitAction(new ZnNubAction(nub, fullScreen, leftHanded), true);
    }
    void setMirrored(bool leftHanded) override { m_rondel.setMirrored(leftHanded); }
    bool isMirrored() const override { return m_rondel.isMirrored(); }
    void setNubMode(bool nub) override { m_rondel.setNubMode(nub); }
    int width() const override { return m_rondel.getWidth(); }
    int height() const override { return m_rondel.getHeight(); }

private:
    ZnSketchRondel& m_rondel;
};

ZnRondelWiring::ZnRondelWiring(ZnWinSketchViewController& canvas, ZnSketchToolManager& tools,
                               ZnApplicationCommands& commands)
    : m_canvas(canvas),
      m_tools(tools),
      m_host(std::make_unique<Host>(canvas)),
      m_commands(std::make_unique<Commands>(commands)),
      m_readout(std::make_unique<ReadoutHost>(canvas)),
      m_alive(std::make_shared<Alive>())
{
    ZnMMServices& services = ZnMMServices::installed();
    services.commands = m_commands.get();
    services.isRondelNub = [alive = m_alive] { return alive->rondel && alive->rondel->isNub(); };
    services.isFullScreen = [] { return *kyUserPreferenceBool::registerOrGet(IString(u"IsFullScreen"), false); };

    ZnCanvasReadout::setHost(m_readout.get());
    m_rondel = std::make_unique<ZnSketchRondel>(m_host.get());
    ZnSketchRondel* rondel = m_rondel.get();
    m_alive->rondel = rondel;
    canvas.clients().rondel = rondel;
    tools.rondelContains = [rondel](int x, int y) {
        return rondel->containsPoint(x - int(rondel->positionX()), y - int(rondel->positionY()));
    };
    tools.showModeIndicator = [rondel](const IString& name) { rondel->setToolIndicatorImage(name); };
    ZnChangeColorAction::listeners().push_back([alive = m_alive](const kyColorRGBA& colour, const void*) {
        if (alive->rondel)
            alive->rondel->setColor(colour);
    });
    canvas.tools().canvasSizeChanged.connect([alive = m_alive] {
        if (alive->rondel)
            alive->rondel->relayout();
    });
    // A new document's undo stack: the undo and redo buttons follow it.
    ZnSketchDocument::connectUndoListeners = [alive = m_alive] {
        if (alive->rondel)
            alive->rondel->connectUndoSignal();
    };
    ZnNubAction::setModeSwitch([this](bool isNub, bool isFullScreen, bool isLeftHanded) {
        m_canvas.applyWindowState(isNub, isFullScreen, isLeftHanded);
        m_canvas.redraw();
    });
    // The Preferences sheet's Rondel page, which shows the canvas Rondel
    // its stored pictures again after OK.
    installRondelPage();
    ZnRondelPage::refreshCanvasRondel() = [alive = m_alive] {
        if (alive->rondel)
            alive->rondel->refresh();
    };
    // The brush and the modes the last run ended with.
    m_maker = std::make_unique<Maker>(*rondel);
    canvas.createRondel(*m_maker);
}

ZnRondelWiring::~ZnRondelWiring()
{
    ZnNubAction::setModeSwitch(nullptr);
    ZnRondelPage::refreshCanvasRondel() = nullptr;
    m_canvas.setRondel(nullptr);
    ZnSketchDocument::connectUndoListeners = nullptr;
    m_tools.rondelContains = nullptr;
    m_tools.showModeIndicator = nullptr;
    m_canvas.clients().rondel = nullptr;
    m_alive->rondel = nullptr;
    ZnMMServices& services = ZnMMServices::installed();
    services.commands = nullptr;
    services.isRondelNub = nullptr;
    services.isFullScreen = nullptr;
    m_rondel.reset();
    m_host->removeCornerImage();
    ZnCanvasReadout::instance()->hide();
    ZnCanvasReadout::setHost(nullptr);
}

ZnSketchRondel* ZnRondelWiring::rondel() const { return m_rondel.get(); }
