#include "app/program/tool_wiring.h"

#include "app/input/eye_dropper.h"
#include "app/input/hotkey_handler.h"
#include "app/shell/clipboard.h"
#include "canvas/controller/gesture_suspension.h"
#include "canvas/main_window/file_actions.h"
#include "canvas/window/win_sketch_view_controller.h"
#include "dialogs/layers/layers_editor_controller.h"
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "marking_menus/dispatch/mm_services.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/win_mark_menu.h"
#include "marking_menus/rondel/canvas_readout.h"
#include "services/preferences/user_preference.h"
#include "tools/actions/color_action.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/pads/brush_resize_pad.h"
#include "tools/pads/brush_resize_tool.h"
#include "tools/pads/canvas_readout.h"
#include "tools/pads/pad_tools.h"
#include "tools/selection/select_tool.h"
#include "tools/selection/selection_clipboard.h"
#include "tools/shapes/shape_tools.h"
#include "tools/transform/transform_tools.h"
#include "tools/view/eye_dropper_tool.h"
#include "tools/view/hotkey_handler.h"
#include "tools/view/screen_color_picker.h"
#include "tools/view/view_tools.h"

namespace {

// The keyboard filter's handler: its calls are the tools' hotkeys.
class ProgramHotkeys : public ZnWinHotkeyHandler {
public:
    explicit ProgramHotkeys(ZnSketchToolManager& tools) : m_hotkeys(&tools)
    {
        // The marking-menu commands and the layer keys go through the one
        // dispatch of command ids.
        ZnToolHotkeyHandler::Surroundings& around = m_hotkeys.surroundings;
        around.markingMenuCommand = performMarkingMenuCommand;
        around.newLayer = [] { performMarkingMenuCommand(kAddLayer); };
        around.mergeLayerDown = [] { performMarkingMenuCommand(kMergeDown); };
        around.switchRondelMode = switchRondelMode;
    }
    void runCommand(int type) override { m_hotkeys.oneShot(type); }
    void heldKeyDown(int type) override { m_hotkeys.heldKeyDown(type); }
    void heldKeyUp(int type) override { m_hotkeys.heldKeyUp(type); }
    bool isInteractionActive() override { return m_hotkeys.isHotkeyBlocked(); }
    bool endHeldMode() override { return m_hotkeys.cancelHeldKey(); }

private:
    static void performMarkingMenuCommand(int command)
    {
        if (ZnMM* dispatch = ZnMM::instance())
            dispatch->performCommand(command);
    }
    // 27 turns the Rondel's compact state over, 28 full screen; the other
    // modes stay.
    static void switchRondelMode(int type)
    {
        ZnMM* dispatch = ZnMM::instance();
        if (!dispatch)
            return;
        const ZnMMServices& services = ZnMMServices::installed();
        bool nub = services.isRondelNub && services.isRondelNub();
        bool fullScreen = services.isFullScreen && services.isFullScreen();
        if (type == 27)
            nub = !nub;
        else
            fullScreen = !fullScreen;
        dispatch->setRondelMode(nub, fullScreen,
                                *kyUserPreferenceBool::registerOrGet(kyString::IString(u"Left Handed"), false));
    }

    ZnToolHotkeyHandler m_hotkeys;
};

// The screen eyedropper, its preview shown by the windows that show the
// colour.
class PreviewingEyeDropper : public ZnWinEyeDropper {
public:
    void preview(const ZnPickedColor& picked) override
    {
        const kyColorRGBA colour(picked.red / 255.0f, picked.green / 255.0f, picked.blue / 255.0f, 1.0f);
        for (const ZnChangeColorAction::Listener& listener : ZnChangeColorAction::listeners())
            listener(colour, ZnChangeColorAction::previewOwner());
    }
};

class ScreenPicker : public ZnScreenColorPicker {
public:
    bool pick(kyColorRGBA& colour, float, float) override
    {
        PreviewingEyeDropper dropper;
        dropper.altMode = springLoaded;
        ZnPickedColor picked;
        const bool read = dropper.pick(picked);
        altReleased = dropper.altReleased;
        if (read)
            colour = kyColorRGBA(picked.red / 255.0f, picked.green / 255.0f, picked.blue / 255.0f, 1.0f);
        return read;
    }
};

// The eyedropper tool as the canvas's routing asks it: while it is active
// it takes presses before the tools' signals.
class EyeDropperClient : public ZnEyedropperClient {
public:
    explicit EyeDropperClient(ZnSketchToolManager& tools) : m_tools(tools) {}
    bool isPicking() const override
    {
        ZnEyeDropperTool* tool = eyeDropper();
        return tool && tool->isActive();
    }
    bool onPenDown(const ZnPenEvent& event) override
    {
        if (ZnEyeDropperTool* tool = eyeDropper())
            tool->onPress(event);
        return true;
    }

private:
    ZnEyeDropperTool* eyeDropper() const
    {
        return dynamic_cast<ZnEyeDropperTool*>(m_tools.toolById(kEyeDropperToolId));
    }
    ZnSketchToolManager& m_tools;
};

// A press while a menu key is held opens that marking menu there; the
// choice is performed through the dispatch.
class MarkingMenuClient : public ZnMarkingMenuClient {
public:
    void showMenuAt(int index, float screenX, float screenY) override
    {
        ZnMM* dispatch = ZnMM::instance();
        ZnMarkingMenu* menu = dispatch ? dispatch->menuAt(index) : nullptr;
        if (!menu || !menu->markMenu())
            return;
        dispatch->updateItemStates(menu);
        const int command = menu->markMenu()->popup(screenX, screenY, true);
        // The popup took the pen's release, which would have resumed them.
        if (ZnGestureSuspension* gestures = ZnGestureSuspension::installed())
            gestures->resumeGestures();
        dispatch->performCommand(command);
    }
};

// The tools' readouts (brush size, opacity, slant, zoom) go to the one
// canvas readout badge of the program.
class ProgramReadout : public ZnCanvasReadoutPort {
public:
    void show(const kyString::IString& text) override
    {
        m_text = text;
        ZnCanvasReadout::instance()->show(text);
    }
    void hide() override
    {
        m_text = kyString::IString();
        ZnCanvasReadout::instance()->hide();
    }
    kyString::IString text() const override { return m_text; }

private:
    kyString::IString m_text;
};

// The view controller's zoom and angle during a gesture, on the same badge.
class ZoomAngleReadout : public ZnZoomAngleReadout {
public:
    explicit ZoomAngleReadout(ProgramReadout& readout) : m_readout(readout) {}
    void show(const kyString::IString& text) override { m_readout.show(text); }
    void hide() override { m_readout.hide(); }

private:
    ProgramReadout& m_readout;
};

// The selection tools copy to and paste from the system clipboard.
class ProgramSelectionClipboard : public ZnSelectionClipboardPort {
public:
    bool setImage(ilImage* image) override { return ZnWinClipboard::instance().copyImage(image); }
    ilImageRef image() override { return ZnWinClipboard::instance().pasteImage(); }
};

// File > Add Image: the picture floats as a paste of the lasso when that is
// the active tool, else of the rectangle selection, which becomes current
// so the picture can be moved before it is put down.
class ImagePaste : public ZnImagePastePort {
public:
    explicit ImagePaste(ZnSketchToolManager& tools) : m_tools(tools) {}
    bool paste(ilImage& picture, bool inLasso) override
    {
        const int id = inLasso ? kLassoToolId : kRectSelectToolId;
        auto* tool = dynamic_cast<ZnSelect*>(m_tools.toolById(id));
        if (!tool)
            return false;
        // False also when the tool is current already.
        if (!m_tools.setCurrentTool(id) && m_tools.currentTool() != tool)
            return false;
        return tool->paste(&picture);
    }

private:
    ZnSketchToolManager& m_tools;
};

}  // namespace

struct ZnToolWiring::Parts {
    explicit Parts(ZnSketchToolManager& tools) : hotkeys(tools), eyeDropper(tools), imagePaste(tools) {}
    ProgramHotkeys hotkeys;
    EyeDropperClient eyeDropper;
    ImagePaste imagePaste;
    ProgramReadout readout;
    ZoomAngleReadout zoomAngle{readout};
    MarkingMenuClient markingMenu;
};

void registerProgramTools()
{
    registerPadTools();
    registerViewTools();
    registerSelectionTools();
    static ProgramSelectionClipboard clipboard;
    setSelectionClipboard(&clipboard);
    // The transform's pending commit runs before the polyline's.
    registerTransformTools();
    registerShapeTools();
}

ZnToolWiring::ZnToolWiring(ZnWinSketchViewController& canvas, ZnSketchToolManager& tools)
    : m_canvas(canvas), m_tools(tools), m_parts(std::make_unique<Parts>(tools))
{
    ZnWinHotkeyHandler::install(&m_parts->hotkeys);
    setScreenColorPickerFactory([] { return std::make_unique<ScreenPicker>(); });
    ZnPenRoutingClients& clients = canvas.clients();
    clients.eyedropper = &m_parts->eyeDropper;
    ZnBrushResizePad& pad = ZnBrushResizePad::instance();
    clients.brushResizePad = &pad.penClient();
    clients.markingMenu = &m_parts->markingMenu;
    installShapeToolClients(clients);
    pad.applyStoredVisibility();
    setCanvasReadout(&m_parts->readout);
    canvas.setZoomAngleReadout(&m_parts->zoomAngle);
    setImagePastePort(&m_parts->imagePaste);
}

ZnToolWiring::~ZnToolWiring()
{
    if (auto* resize = dynamic_cast<ZnBrushResizeTool*>(m_tools.toolById(kBrushResizeToolId)))
        resize->endStepReadout();
    if (!m_parts->readout.text().isEmpty())
        m_parts->readout.hide();
    setImagePastePort(nullptr);
    setCanvasReadout(nullptr);
    m_canvas.setZoomAngleReadout(nullptr);
    ZnPenRoutingClients& clients = m_canvas.clients();
    clients.eyedropper = nullptr;
    clients.brushResizePad = nullptr;
    clients.markingMenu = nullptr;
    removeShapeToolClients(clients);
    setScreenColorPickerFactory(nullptr);
    if (ZnWinHotkeyHandler::instance() == &m_parts->hotkeys)
        ZnWinHotkeyHandler::install(nullptr);
}
