/*
 * Keeps the table of layer stacks and the current one, and passes work on to the stacks, the undo
 * database, the stamp image cache and the host. ResolveLayerStack turns an index into a stack.
 * Code that changes which stack is current, or what a slot holds, does so between
 * SuspendBrushModes and RestoreBrushModes, so that blur and sharpen go off with the old stack and
 * come back with the new one. EndEdit arms a single host timer, whose tick refreshes the palettes
 * unless a stroke is running. The timer handle and the undo environment switch live at file level,
 * not in the object.
 */
#include "paintcore/manager/paint_manager.h"

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/undo/pnt_undo_database.h"
#include "paintcore/manager/undo/pnt_undo_layer_stack.h"
#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stamp_image_cache.h"
#include "paintcore/stamps/stamp_renderer_factory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace paintcore {

namespace {

// Host timer of the pending palette refresh; -1 when none is pending.
int deferredRedrawTimer = -1;

// Read once per process: a run started with undo disabled stays so.
bool undoEnvironmentRead = false;
bool undoAvailable = true;

PaintCoreHostCallbacks& Host() { return PaintCoreHostCallbacks::current(); }

const char16_t kMaskNotMade[] = u"The mask that keeps the paint inside the selection could not be made.\n";

}  // namespace

// The user is told here, so a caller that gets false only has to give up.
bool PaintManager::PaintStaysMasked(LayerStack& stack)
{
    if (stack.MaskReadyForPaint())
        return true;
    PaintCoreHostCallbacks::reportToUser(kMaskNotMade);
    return false;
}

PaintManager& PaintManager::Instance()
{
    // Built on the first call and destroyed at process exit, after which the destructor's checks
    // matter.
    static PaintManager instance;
    return instance;
}

PaintManager::PaintManager()
{
    // The paint operations draw dabs through the stamp renderers.
    InstallStampRenderers();
    warpOverlayColor = kyColorRGBA(0.0f, 0.0f, 1.0f, 1.0f);
    stamp = new Stamp();
    stamp->Ref();
    // The object registers itself in both of its base-class roles; the destructor has to undo
    // both.
    PaintManagerServices::install(this);
    SetStrokeCanvas(this);
}

// Stacks, the stamp and the undo database outlive the facade on purpose: the
// process is ending and their owners may still be torn down after it.
PaintManager::~PaintManager()
{
    // Only its own registrations are withdrawn: another object installed since then stays in
    // place.
    if (PaintManagerServices::current() == this)
        PaintManagerServices::install(nullptr);
    if (GetStrokeCanvas() == this)
        SetStrokeCanvas(nullptr);
    firstSignal.disconnectAll();
    currentStackSignal.disconnectAll();
}

void PaintManager::Startup()
{
    if (started)
        return;
    paintedFlag = 0;
    pendingProxyExit = 0;
    pendingProxyExitStack = kCurrentStack;
    hooksEnabled = 0;
    // Drawn after the hook flag is cleared and before `started` is set, so IsStarted() still
    // answers false while the warm-up stroke runs.
    DrawWarmUpStroke();
    viewFilterKinds[0] = viewFilterKinds[1] = 1;
    symmetryStopAtCentre = 0;
    colourJitter = 0;
    colourJitterAmounts[0] = colourJitterAmounts[1] = colourJitterAmounts[2] = 0.0f;
    const float ranges[6] = {0.0f, 360.0f, 0.0f, 1.0f, 0.0f, 255.0f};
    std::memcpy(colourJitterRanges, ranges, sizeof ranges);
    started = 1;
    filteredSourceDirty = 1;
}

void PaintManager::SetImageSizeLimits(int side, int pixelCount)
{
    largestSide = side;
    largestPixelCount = pixelCount;
}

bool PaintManager::IsImageSizeAllowed(int width, int height) const
{
    // The product is taken in 64 bits because the limits can be set freely: 50000 x 50000 is
    // 2500000000, too much for an int. With the default limits 8000 x 5120 gives exactly 40960000
    // and passes, while 8000 x 5121 is refused.
    return width > 0 && height > 0 && width <= largestSide && height <= largestSide &&
           int64_t(width) * int64_t(height) <= int64_t(largestPixelCount);
}

void PaintManager::EndEdit()
{
    if (currentStack) {
        currentStack->SetCachedComposite(nullptr);
        if (Layer* layer = currentStack->GetCurrentLayer())
            layer->MarkThumbnailStale();
    }
    // Each edit starts the wait again, so a run of edits that follow each other faster than
    // kPaletteRefreshMs ends in one refresh, not in one per edit.
    if (deferredRedrawTimer != -1) {
        Host().stopTimer(deferredRedrawTimer);
        deferredRedrawTimer = -1;
    }
    // During a stroke or in proxy mode no timer is armed, and the earlier one is already stopped,
    // so the refresh waits for a later EndEdit.
    if (!strokeActive && !(currentStack && currentStack->IsInProxy()))
        deferredRedrawTimer = Host().startTimer(kPaletteRefreshMs, DeferredRedrawTick, this);
}

// Cancels the pending refresh without carrying it out; OnDeferredRedrawTimer calls this first and
// then refreshes by itself.
void PaintManager::FlushDeferredRedraw()
{
    if (deferredRedrawTimer == -1)
        return;
    Host().stopTimer(deferredRedrawTimer);
    deferredRedrawTimer = -1;
}

// Replaces a pending wait by the shorter restart interval. With nothing pending it arms nothing,
// so it cannot cause a refresh that no edit asked for.
void PaintManager::RestartDeferredRedraw()
{
    if (deferredRedrawTimer == -1)
        return;
    Host().stopTimer(deferredRedrawTimer);
    deferredRedrawTimer = -1;
    if (!strokeActive)
        deferredRedrawTimer = Host().startTimer(kPaletteRefreshRestartMs, DeferredRedrawTick, this);
}

// The host's timer takes a plain function and a context pointer; the context is the manager that
// armed it.
void PaintManager::DeferredRedrawTick(void* context) { static_cast<PaintManager*>(context)->OnDeferredRedrawTimer(); }

int PaintManager::OnDeferredRedrawTimer()
{
    // A busy host gets the refresh later: the timer simply fires again.
    if (Host().isBusy())
        return 0;
    // The timer is stopped before the refresh, so a new one armed while the palettes are being
    // refreshed is not cancelled here. If a stroke is running the refresh is dropped, not
    // postponed.
    FlushDeferredRedraw();
    if (!strokeActive)
        Host().refreshPalettes();
    return 0;
}

int PaintManager::GetDeferredRedrawTimer() const { return deferredRedrawTimer; }

void PaintManager::DumpStacks()
{
    // An exact match, not a threshold: a higher debug level prints nothing either.
    if (Host().debugSwitch() != kTraceLevel)
        return;
    std::printf("========== PaintManager [begin] ==========\n");
    for (int i = 0; i < kStackSlots; ++i) {
        if (!slots[i])
            continue;
        std::printf("===== LayerStack [%d] =====\n", i);
        slots[i]->Dump();
    }
    std::printf("========== PaintManager [end] ===========\n");
    std::fflush(stdout);
}

void PaintManager::ResetLayerNameCounter() { Layer::ResetNameCounter(); }

// Writes the real slot number back through stackIndex, which callers use afterwards. With no
// current stack -2 becomes -1, which the range check turns into null; an empty slot gives null as
// well.
LayerStack* PaintManager::ResolveLayerStack(int& stackIndex) const
{
    if (stackIndex == kCurrentStack)
        stackIndex = currentIndex;
    if (stackIndex < 0 || stackIndex >= kStackSlots)
        return nullptr;
    return slots[stackIndex];
}

// The index is a by-value copy here, so the caller does not see it resolved.
LayerStack* PaintManager::GetLayerStack(int stackIndex) const { return ResolveLayerStack(stackIndex); }

// Does not accept -2: only a real slot number can be in use.
bool PaintManager::IsStackSlotUsed(int stackIndex) const
{
    return stackIndex >= 0 && stackIndex < kStackSlots && slots[stackIndex];
}

int PaintManager::FindStackIndex(const LayerStack* stack) const
{
    // The null test matters because empty slots hold null and would otherwise match a null
    // argument.
    for (int i = 0; i < kStackSlots; ++i)
        if (stack && slots[i] == stack)
            return i;
    return -1;
}

// Continues the walk begun by FirstUsedStack. With slots 0 and 3 in use it answers 0, 3 and then
// -1, and stays at -1 until the walk is started again. The cursor is a member, so two walks cannot
// be nested.
int PaintManager::NextUsedStack()
{
    while (slotCursor < kStackSlots) {
        const int i = slotCursor++;
        if (slots[i])
            return i;
    }
    slotCursor = kStackSlots + 1;
    return -1;
}

// Switches off only the modes that are on and reports them, so that RestoreBrushModes brings back
// just those. It must run while the old stack is still current.
PaintManager::BrushModes PaintManager::SuspendBrushModes()
{
    BrushModes modes;
    modes.blur = blurMode != 0;
    if (modes.blur)
        SetBlurMode(false, true);
    modes.sharpen = sharpenMode != 0;
    if (modes.sharpen)
        SetSharpenMode(false, true);
    return modes;
}

void PaintManager::RestoreBrushModes(const BrushModes& modes)
{
    // Restored in the reverse order of the suspension: sharpen first, then blur.
    if (modes.sharpen)
        SetSharpenMode(true, true);
    if (modes.blur)
        SetBlurMode(true, true);
}

int PaintManager::CreateLayerStack(ViewerParms* parms)
{
    // The lowest free slot is taken, so the number of a deleted stack is used again. A full table
    // is refused before anything has changed.
    int slot = 0;
    while (slot < kStackSlots && slots[slot])
        ++slot;
    if (slot == kStackSlots)
        return -1;
    const BrushModes modes = SuspendBrushModes();
    currentIndex = slot;
    auto* stack = new LayerStack(parms, slot);
    stack->Ref();
    slots[slot] = stack;
    // A reused slot must not hand the former stack's values to the new one.
    stackValues[slot] = StackValues();
    currentStack = stack;
    RestoreBrushModes(modes);
    return slot;
}

// Answers the given index when nothing changes, for an unused slot as well as for the stack that
// is already current; after a switch the answer is the host's.
int PaintManager::SetCurrentLayerStack(int stackIndex)
{
    if (!IsStackSlotUsed(stackIndex))
        return stackIndex;
    if (stackIndex == currentIndex && currentStack == slots[stackIndex])
        return stackIndex;
    const BrushModes modes = SuspendBrushModes();
    currentIndex = stackIndex;
    currentStack = slots[stackIndex];
    currentStack->NotifyCurrentChanged(1);
    RestoreBrushModes(modes);
    return Host().stackChanged();
}

void PaintManager::DeleteLayerStack(int stackIndex)
{
    // A stack that is not current goes without an undo record or a notification, and the brush
    // modes stay as they are.
    if (stackIndex != kCurrentStack && stackIndex != currentIndex) {
        if (IsStackSlotUsed(stackIndex)) {
            slots[stackIndex]->Unref();
            slots[stackIndex] = nullptr;
        }
        return;
    }
    const BrushModes modes = SuspendBrushModes();
    if (currentIndex >= 0 && currentIndex < kStackSlots && currentStack) {
        if (IsUndoEnabled())
            if (PntUndoLayerStack* record = PushStackUndo(currentIndex, true))
                record->release();
        // The record may have replaced the slot's stack by its copy.
        LayerStack* stack = slots[currentIndex];
        stack->NotifyCurrentChanged(1);
        stack->Unref();
        slots[currentIndex] = nullptr;
        // No other stack moves up: until one is created or selected, -2 resolves to no stack.
        currentIndex = -1;
        currentStack = nullptr;
    }
    RestoreBrushModes(modes);
}

// The slot takes a reference of its own, so the caller keeps the one it had.
void PaintManager::ReplaceLayerStack(LayerStack* stack, int stackIndex)
{
    if (stackIndex < 0 || stackIndex >= kStackSlots || !stack)
        return;
    const BrushModes modes = SuspendBrushModes();
    // Take the new reference first: the slot may already hold this object.
    stack->Ref();
    if (LayerStack* old = slots[stackIndex]) {
        // The replacement is shown where the old stack was, as it was placed.
        if (old != stack) {
            stack->AttachView(old->GetViewerParms());
            stack->SetViewTransform(old->GetViewTransform());
        }
        old->Unref();
    }
    slots[stackIndex] = stack;
    // currentStack repeats the pointer in the current slot and has to follow it, or it would still
    // point at the stack just released.
    if (stackIndex == currentIndex)
        currentStack = stack;
    stack->NotifyCurrentChanged(1);
    RestoreBrushModes(modes);
}

void PaintManager::ClearLayerStack(int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    SuspendBrushModes();
    // The stack object stays in its slot; only its layers and its canvas origin are reset.
    stack->RemoveAllLayers();
    stack->SetCanvasOrigin(0, 0);
    EndEdit();
}

// Judge the result by the position: when no stack holds the handle it is -1, while stackIndex has
// run on to the last slot, 511.
void PaintManager::FindLayerPosition(int handle, int* position, int* stackIndex) const
{
    *position = -1;
    if (handle == LayerStack::kCurrent) {
        *stackIndex = currentIndex;
        if (currentIndex != -1 && currentStack)
            *position = currentStack->FindLayerPositionByHandle(LayerStack::kCurrent);
        return;
    }
    for (int i = 0; i < kStackSlots; ++i) {
        *stackIndex = i;
        if (slots[i]) {
            *position = slots[i]->FindLayerPositionByHandle(handle);
            if (*position != -1)
                return;
        }
    }
}

LayerStack* PaintManager::FindStackOfLayer(int handle) const
{
    int position = -1, stackIndex = -1;
    FindLayerPosition(handle, &position, &stackIndex);
    // The current stack is returned even when it has no current layer.
    if (handle == LayerStack::kCurrent)
        return currentStack;
    return position == -1 ? nullptr : slots[stackIndex];
}

void PaintManager::SetStackOptionA(int stackIndex, uint8_t allowed)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetViewOptionA(allowed != 0);
}

void PaintManager::SetStackOptionB(int stackIndex, uint8_t allowed)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetViewOptionB(allowed != 0);
}

// Only notes the request; ClearStackDamage carries it out.
void PaintManager::DeferProxyExit(int stackIndex)
{
    pendingProxyExit = 1;
    pendingProxyExitStack = stackIndex;
}

int PaintManager::SetCompositeModeAll(int mode)
{
    for (LayerStack* stack : slots)
        if (stack)
            stack->SetCompositeMode(mode);
    // Kept besides the stacks' own modes because GetStackCreationFlags reports it.
    compositeMode = mode;
    return mode;
}

// Mode 0 becomes 1; any other mode becomes 0.
int PaintManager::ToggleCompositeMode() { return SetCompositeModeAll(compositeMode == 0 ? 1 : 0); }

// Three switches must agree: the environment, the suspension and the general permission. Only the
// exact value "1" disables undo; "0", "true" or an unset variable leaves it available.
bool PaintManager::IsUndoEnabled() const
{
    if (!undoEnvironmentRead) {
        undoEnvironmentRead = true;
        const char* value = std::getenv("SID_UNDO_DISABLE");
        undoAvailable = !(value && std::strcmp(value, "1") == 0);
    }
    return undoAvailable && !undoSuspended && undoAllowed;
}

// Returns the former state, so that nested callers can put it back instead of simply switching
// undo on.
bool PaintManager::SetUndoSuspended(bool suspended)
{
    const bool previous = undoSuspended != 0;
    undoSuspended = suspended;
    return previous;
}

void PaintManager::SetInteractiveMode(bool on)
{
    if (interactiveMode != uint8_t(on))
        interactiveMode = on;
}

// This and CreateUndoQueue fill the same place: whichever runs first wins, and the later call
// answers false and changes nothing.
bool PaintManager::CreateUndoDatabase(UndoRecordCallback callback)
{
    if (GetUndoDatabase())
        return false;
    SetUndoDatabase(new PntUndoList(callback));
    return true;
}

bool PaintManager::CreateUndoQueue()
{
    if (GetUndoDatabase())
        return false;
    SetUndoDatabase(new PntUndoQueue(15));
    return true;
}

PntUndoDatabase* PaintManager::GetUndoDatabase() const { return paintcore::GetUndoDatabase(); }

// Makes a record even when it is not pushed, because `push` is false, undo is off or no database
// exists. The caller owns one reference and must release it; null means there is no such stack.
// The record stores the resolved slot number, never -2.
PntUndoLayerStack* PaintManager::PushStackUndo(int stackIndex, bool push)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return nullptr;
    auto* record = new PntUndoLayerStack(this, stackIndex, stack->GetCurrentLayerPosition(), stack,
                                         stack->GetCurrentLayer(), "SidLayerStack");
    record->retain();
    if (!push || !IsUndoEnabled())
        return record;
    if (PntUndoDatabase* database = GetUndoDatabase())
        database->Push(record);
    return record;
}

void PaintManager::ClearUndoHistory()
{
    if (PntUndoDatabase* database = GetUndoDatabase())
        database->ArchiveAll();
    // The stamp image cache is emptied even when there is no undo database.
    ClearStampImageCache();
}

// The snapshots are pushed before the history is cleared, so ArchiveAll already finds them in the
// database.
void PaintManager::RecordStackSnapshotsAndClearUndo(int count)
{
    if (IsUndoEnabled() && currentStack)
        for (int i = 0; i < count; ++i)
            if (PntUndoLayerStack* record = PushStackUndo(currentIndex, true))
                record->release();
    ClearUndoHistory();
}

// First of two steps: the request is noted in the database and takes effect through
// ApplyRequestedUndoClear.
void PaintManager::RequestUndoClear()
{
    if (PntUndoDatabase* database = GetUndoDatabase())
        database->RequestClear();
}

void PaintManager::ApplyRequestedUndoClear()
{
    if (PntUndoDatabase* database = GetUndoDatabase())
        database->ApplyRequestedClear();
}

void PaintManager::ClearStampImageCache() { paintcore::ClearStampImageCache(); }

void PaintManager::SetStampImageCacheBudget(int bytes) { paintcore::SetStampImageCacheBudget(bytes); }

int PaintManager::GetStampImageCacheBudget() const { return paintcore::GetStampImageCacheBudget(); }

const kyColorRGBA* PaintManager::GetBackgroundColor(int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    // Points at the stack's own colour, so it must not be kept beyond the life of the stack.
    return stack ? &stack->GetBackgroundColor() : nullptr;
}

void PaintManager::EmitStackChanged(uint8_t layersChanged)
{
    // The host hears of the change before the signal's listeners do.
    Host().currentStackNotification(layersChanged != 0);
    currentStackSignal.emit<bool>(layersChanged != 0);
}

void PaintManager::GetCanvasSize(int& x, int& y, int& width, int& height)
{
    // Without a current stack the caller gets an empty box at the origin.
    x = y = width = height = 0;
    if (!currentStack)
        return;
    const ilTile& box = currentStack->GetCanvasBox();
    x = box.x;
    y = box.y;
    width = box.nx;
    height = box.ny;
}

void PaintManager::GetCanvasOrigin(int& x, int& y)
{
    // Without a current stack x and y keep the values the caller put in.
    if (currentStack)
        currentStack->GetCanvasOrigin(&x, &y);
}

void PaintManager::GetLayerOffset(int& x, int& y)
{
    x = y = 0;
    if (currentStack)
        currentStack->GetLayerOffset(LayerStack::kCurrent, &x, &y);
}

// Layer coordinates to image coordinates: the current layer's offset.
bool PaintManager::ClipToSymmetryRangeX(float x, float y)
{
    (void)x;
    // A point is confined only when both the band and the master switch are on; otherwise every
    // point passes.
    if (!symmetryBandX || !symmetryConfine)
        return true;
    int offsetX = 0, offsetY = 0;
    GetLayerOffset(offsetX, offsetY);
    const float imageY = y + float(offsetY);
    // The horizontal band limits y, both ends included: with a layer offset of 10 and bounds 0 to
    // 20, a layer y of 10 lies at 20 and passes, and 11 does not.
    return imageY >= symmetryBounds[2] && imageY <= symmetryBounds[3];
}

bool PaintManager::ClipToSymmetryRangeY(float x, float y)
{
    (void)y;
    if (!symmetryBandY || !symmetryConfine)
        return true;
    int offsetX = 0, offsetY = 0;
    GetLayerOffset(offsetX, offsetY);
    const float imageX = x + float(offsetX);
    // The vertical band limits x in the same way, using the first pair of bounds.
    return imageX >= symmetryBounds[0] && imageX <= symmetryBounds[1];
}

}  // namespace paintcore
