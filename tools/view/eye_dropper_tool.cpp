/*
 * Picks a colour from the screen with one press. The press opens a picker made by the installed
 * factory, waits for its answer, submits the colour as an action and then hands over to another
 * tool. Hover and drag only keep the cursor right.
 */
#include "tools/view/eye_dropper_tool.h"

#include "canvas/controller/sketch_view_controller.h"
#include "services/actions/action_manager.h"
#include "tools/actions/color_action.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/view/hotkey_handler.h"
#include "tools/view/screen_color_picker.h"
#include "windows/records/pen_event.h"

namespace {

constexpr int kEyeDropperCursor = 11;
constexpr int kAltHotkey = 1;

// A function-local static, built on first use, so the factory can be installed at any point of
// start-up.
ZnScreenColorPickerFactory& pickerFactory()
{
    static ZnScreenColorPickerFactory factory;
    return factory;
}

void setCursor(int id)
{
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->router().setCursor(id);
}

}  // namespace

void setScreenColorPickerFactory(ZnScreenColorPickerFactory factory) { pickerFactory() = std::move(factory); }

// Gives null while no factory is installed; a press then does nothing.
std::unique_ptr<ZnScreenColorPicker> createScreenColorPicker() { return pickerFactory() ? pickerFactory()() : nullptr; }

ZnEyeDropperTool::ZnEyeDropperTool(ZnSketchToolManager* manager) : ZnTool(manager) { commandId = kAltHotkey; }

kyString::IString ZnEyeDropperTool::modeIndicatorImage() const
{
    return kyString::IString(u"modeIndicator_eyeDropper.png");
}

bool ZnEyeDropperTool::activate()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    // Keeps a second activation from connecting the handlers again and running each of them twice.
    if (!connected) {
        tools->penPressed.connect(kyRTB::bind(this, &ZnEyeDropperTool::onPress), connections);
        tools->penDragged.connect(kyRTB::bind(this, &ZnEyeDropperTool::onDrag), connections);
        tools->penHovered.connect(kyRTB::bind(this, &ZnEyeDropperTool::onHover), connections);
        tools->penReleased.connect(kyRTB::bind(this, &ZnEyeDropperTool::onRelease), connections);
        connected = true;
    }
    setCursor(kEyeDropperCursor);
    setModeIndicatorText(modeIndicatorImage());
    highlightInToolUI(true);
    m_active = true;
    return true;
}

bool ZnEyeDropperTool::deactivate()
{
    m_active = false;
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    for (kyRTB::Signal* signal : {&tools->penPressed, &tools->penDragged, &tools->penHovered, &tools->penReleased})
        signal->disconnectObject(this);
    connected = false;
    highlightInToolUI(false);
    return true;
}

void ZnEyeDropperTool::onHover(const ZnPenEvent&) { setCursor(kEyeDropperCursor); }

void ZnEyeDropperTool::onDrag(const ZnPenEvent&)
{
    if (engaged)
        setCursor(kEyeDropperCursor);
}

// Nothing is left to do here: onPress finishes the pick and clears engaged before it returns.
void ZnEyeDropperTool::onRelease(const ZnPenEvent&) {}

void ZnEyeDropperTool::onPress(const ZnPenEvent& event)
{
    // The picker runs a loop of its own: a press meanwhile starts nothing.
    if (engaged)
        return;
    std::unique_ptr<ZnScreenColorPicker> picker = createScreenColorPicker();
    if (!picker)
        return;
    // Set before pick, so that a press arriving while it runs stops at the test above.
    setEngaged();
    picker->springLoaded = temporary;
    kyColorRGBA colour(0.0f, 0.0f, 0.0f, 0.0f);
    const bool picked = picker->pick(colour, event.scaledX(), event.scaledY());
    if (picked) {
        // The colour starts fully transparent and only its alpha is forced to 1, so a picked
        // colour is submitted opaque.
        colour.a = 1.0f;
        kyActionManager::instance().submitAction(new ZnChangeColorAction(colour, this), true);
    }
    // Read out now, because the picker is destroyed on the next line.
    const bool altReleased = picker->altReleased;
    picker.reset();
    // The picker is gone and the gesture closed before any tool switch below, since a switch can
    // deactivate this tool.
    clearEngaged();
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    const int next = tools->defaultToolForBrush();
    // A temporary eye dropper does not switch tools itself. It names the tool to follow after a
    // successful pick and, if Alt came up while the picker ran, passes that key-up on to the
    // hotkey handler.
    if (temporary) {
        if (picked)
            tools->setToolAfterTemporary(next);
        if (altReleased)
            if (ZnToolHotkeyHandler* hotkeys = ZnToolHotkeyHandler::current())
                hotkeys->heldKeyUp(kAltHotkey);
    } else if (picked) {
        tools->setCurrentTool(next);
    } else {
        // A cancelled pick goes back to the tool used before, while a successful one goes on to
        // the brush's default tool.
        tools->swapWithPreviousTool();
    }
}
