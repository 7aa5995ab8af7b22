/*
 * Carries out changes to the layers of the current stack so that they can be undone. Each perform
 * function gives performCommand() a name and a lambda that builds the command for the group it is
 * handed. A command keeps the old and new state, or one switch, and its apply() sets the state it
 * is given. Except for the text command, layers are remembered by position, so the stack must have
 * the same order again when a change is undone. Layer and text changes aside, applying also
 * refreshes the layer UI and marks the document modified.
 */
#include "actions/undo/layer_commands.h"

#include "actions/undo/layer_ui_port.h"
#include "actions/undo/perform_command.h"
#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/manager/paint_manager.h"
#include "services/shell/wait_cursor.h"
#include "windows/drawing/text_layer_image.h"

using paintcore::PaintManager;

namespace {

// Resolved by the manager at each call, so a command acts on the stack that is current when it
// runs, not on one remembered from when it was built.
constexpr int kCurrentStack = -2;
// These two bits must agree with the ones in layer_actions.cpp, which reads the old label for undo
// out of the same flags.
constexpr std::uint32_t kTextVisibleBit = 0x80;
constexpr std::uint32_t kThumbnailVisibleBit = 0x20;

PaintManager& paint() { return PaintManager::Instance(); }

}  // namespace

ZnHideLayerCommand::ZnHideLayerCommand(kyUndo::Group* group, bool hide, int position)
    : Command(group, nullptr), m_hide(hide), m_position(position)
{}

bool ZnHideLayerCommand::doIt()
{
    // The opacity looked at is the current layer's.
    const int current = paint().GetCurrentLayerPosition(kCurrentStack);
    // A visible layer at opacity 0 would still show nothing, so exactly 0 is raised to 1, while
    // 0.01 is left alone. The member remembers the raise for undoIt().
    if (!m_hide && paint().GetLayerOpacity(current, kCurrentStack) == 0.0f) {
        paint().SetLayerOpacity(1.0f, current, kCurrentStack);
        m_opacityRaised = true;
    }
    apply(m_hide);
    return true;
}

bool ZnHideLayerCommand::undoIt()
{
    if (m_opacityRaised) {
        paint().SetLayerOpacity(0.0f, paint().GetCurrentLayerPosition(kCurrentStack), kCurrentStack);
        // Cleared so that a redo looks at the opacity afresh. For a show at opacity 0, doIt() goes
        // 0 to 1 and sets the mark, undo goes back to 0 and clears it, and a redo raises it again.
        m_opacityRaised = false;
    }
    apply(!m_hide);
    return true;
}

void ZnHideLayerCommand::apply(bool hide)
{
    // The manager takes visibility, the opposite of hide. Both directions change the opacity
    // before they come here, so the refresh follows the last change.
    paint().SetLayerVisible(hide ? 0 : 1, m_position, kCurrentStack, 1);
    refreshLayerUIAndMarkModified();
}

ZnLockLayerCommand::ZnLockLayerCommand(kyUndo::Group* group, bool lock, int position)
    : Command(group, nullptr), m_lock(lock), m_position(position)
{}

// Sets the state passed in instead of reading m_lock, so the opposite value takes the change back.
bool ZnLockLayerCommand::apply(bool lock)
{
    paint().SetLayerLocked(lock ? 1 : 0, m_position, kCurrentStack);
    refreshLayerUIAndMarkModified();
    return true;
}

ZnPreserveTransparencyCommand::ZnPreserveTransparencyCommand(kyUndo::Group* group, bool on, int position)
    : Command(group, nullptr), m_on(on), m_position(position)
{}

bool ZnPreserveTransparencyCommand::apply(bool on)
{
    paint().SetPreserveTransparency(on ? 1 : 0, m_position, kCurrentStack);
    refreshLayerUIAndMarkModified();
    return true;
}

ZnLayerTransparencyCommand::ZnLayerTransparencyCommand(kyUndo::Group* group, float newOpacity, float oldOpacity,
                                                       int position, bool flag)
    : Command(group, nullptr), m_new(newOpacity), m_old(oldOpacity), m_position(position), m_callerFlag(flag)
{}

bool ZnLayerTransparencyCommand::apply(float opacity)
{
    // The value is written unchecked; the 0..1 test is made in
    // ZnLayerTransparencyAction::perform(), so other callers have to keep to the range themselves.
    paint().SetLayerOpacity(opacity, m_position, kCurrentStack);
    refreshLayerUIAndMarkModified();
    return true;
}

ZnRenameLayerCommand::ZnRenameLayerCommand(kyUndo::Group* group, const ZnLayerLabel& now, const ZnLayerLabel& before,
                                           int position)
    : Command(group, nullptr), m_new(now), m_old(before), m_position(position)
{}

bool ZnRenameLayerCommand::apply(const ZnLayerLabel& label)
{
    // Flags and image are addressed by handle, the name by position. The handle is looked up on
    // each call instead of being stored.
    const int handle = paint().GetLayerHandle(m_position, kCurrentStack);
    std::uint32_t flags = paint().GetLayerFlags(handle, kCurrentStack);
    // Only the two label bits change and the rest of the flags survive: 0x85 with the text off and
    // the thumbnail on becomes 0x05, then 0x25.
    flags = label.textVisible ? flags | kTextVisibleBit : flags & ~kTextVisibleBit;
    flags = label.thumbnailVisible ? flags | kThumbnailVisibleBit : flags & ~kThumbnailVisibleBit;
    paint().SetLayerFlags(flags, handle, kCurrentStack);
    // The same encoding in which the rename action reads the old name, so undo restores it
    // unchanged.
    paint().SetLayerName(label.name.asChar(kyString::UTF8Encoding), m_position, kCurrentStack);
    paint().SetLayerImage(label.image.get(), handle, kCurrentStack);
    refreshLayerUIAndMarkModified();
    return true;
}

ZnChangeLayerCommand::ZnChangeLayerCommand(kyUndo::Group* group, int oldPosition, int newPosition)
    : Command(group, nullptr), m_old(oldPosition), m_new(newPosition)
{}

bool ZnChangeLayerCommand::apply(int position)
{
    // The manager switches first, then the layer list in the UI follows to the same row.
    paint().SetCurrentLayer(position, kCurrentStack, 1, 0);
    selectLayerRowInUI(position);
    return true;
}

ZnEditTextLayerCommand::ZnEditTextLayerCommand(kyUndo::Group* group, paintcore::LayerTextObj* oldText,
                                               paintcore::LayerTextObj* newText)
    : Command(group, nullptr), m_old(oldText), m_new(newText)
{
    // The command may outlive the action or caller that supplied the texts, so it takes its own
    // reference to each. Either may be null.
    if (m_old)
        m_old->Ref();
    if (m_new)
        m_new->Ref();
}

ZnEditTextLayerCommand::~ZnEditTextLayerCommand()
{
    if (m_old)
        m_old->Unref();
    if (m_new)
        m_new->Unref();
}

bool ZnEditTextLayerCommand::apply(paintcore::LayerTextObj* text)
{
    // No position is stored, so the text goes to whichever layer is current at the time of the
    // call.
    const int handle = paint().GetLayerHandle(paint().GetCurrentLayerPosition(kCurrentStack), kCurrentStack);
    paint().SetLayerTextObj(text, handle);
    // Has to come after the text is set, because the layer's picture is made from it.
    updateTextLayerImage(handle);
    return true;
}

bool performHideLayer(bool hide, int position)
{
    return performCommand(nullptr, "HideLayer",
                          [&](kyUndo::Group* g) { return new ZnHideLayerCommand(g, hide, position); });
}

bool performLockLayer(bool lock, int position)
{
    return performCommand(nullptr, "LockLayer",
                          [&](kyUndo::Group* g) { return new ZnLockLayerCommand(g, lock, position); });
}

bool performPreserveTransparency(bool on, int position)
{
    return performCommand(nullptr, "PreserveTransparency",
                          [&](kyUndo::Group* g) { return new ZnPreserveTransparencyCommand(g, on, position); });
}

bool performLayerTransparency(float newOpacity, float oldOpacity, int position, kyUndo::Group* group, bool flag)
{
    // Setting the same opacity again would leave an undo step that does nothing, so no command is
    // made and the answer is false.
    if (newOpacity == oldOpacity)
        return false;
    // The lambda captures the parameters by reference, which is valid only while this call runs.
    return performCommand(group, "LayerTransparency", [&](kyUndo::Group* g) {
        return new ZnLayerTransparencyCommand(g, newOpacity, oldOpacity, position, flag);
    });
}

bool performRenameLayer(const ZnLayerLabel& now, const ZnLayerLabel& before, int position)
{
    return performCommand(nullptr, "RenameLayer",
                          [&](kyUndo::Group* g) { return new ZnRenameLayerCommand(g, now, before, position); });
}

bool performChangeLayer(int oldPosition, int newPosition, kyUndo::Group* group)
{
    // A caller may pass its own group here; the operations without that parameter pass null.
    return performCommand(group, "ChangeLayerCommand",
                          [&](kyUndo::Group* g) { return new ZnChangeLayerCommand(g, oldPosition, newPosition); });
}

bool performEditTextLayer(paintcore::LayerTextObj* oldText, paintcore::LayerTextObj* newText)
{
    // Lives until the function returns, so it spans the building and running of the command.
    kyWaitCursor wait;
    return performCommand(nullptr, "EditTextLayerCommand",
                          [&](kyUndo::Group* g) { return new ZnEditTextLayerCommand(g, oldText, newText); });
}
