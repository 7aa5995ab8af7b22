/*
 * Lends the pad the paint core's current stack, brush and paint parameters while the pen is over
 * it, and gives them back when the pen leaves. Entering records the brush command and a copy of
 * the parameters, then picks the pen or the eraser brush. Pen events feed one stroke object, but
 * only while drawing is enabled; the cursor follows from that same flag, a shared preference and
 * whether Ink started. The factory makes the window first and sets up tablet input only when that
 * worked.
 */
#include "windows/paint_windows/simple_sketch_window.h"

#include "brushes/apply/brush_application.h"
#include "brushes/built_in_presets.h"
#include "brushes/library/brush_library.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/w32.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"

using namespace w32;
using paintcore::PaintManager;

namespace {

// Indexed by the value of ZnSketchCursor, so the order must stay Brush, Empty, Forbidden.
constexpr const char16_t* kCursorNames[] = {u"brush.cur", u"empty.cur", u"dont.cur"};

// Gives the address of the live value, so a changed preference counts at the next cursor query
// without a new lookup.
int* showBrushCursorPreference()
{
    // Registered with its default only when nobody registered it before.
    if (auto* existing = dynamic_cast<kyUserPreferenceInt*>(kyUserPreference::registry().find(u"Show Brush Cursor")))
        return &existing->value;
    return kyUserPreferenceInt::registerOrGet(u"Show Brush Cursor", 2);
}

}  // namespace

ZnSketchCursor sketchCursorFor(bool drawingEnabled, int showBrushCursor, bool inkInUse)
{
    // Tested first, so a disabled pad is forbidden whatever the preference says: (false, 2, true)
    // gives Forbidden, not Empty.
    if (!drawingEnabled)
        return ZnSketchCursor::Forbidden;
    if (showBrushCursor == 0 || (showBrushCursor == 2 && inkInUse))
        return ZnSketchCursor::Empty;
    return ZnSketchCursor::Brush;
}

ZnWin32SimpleSketchWindow::ZnWin32SimpleSketchWindow(int viewWidth, int viewHeight)
    : ZnWin32PaintCoreWindow(viewWidth, viewHeight), m_showBrushCursor(showBrushCursorPreference())
{}

ZnWin32SimpleSketchWindow::~ZnWin32SimpleSketchWindow()
{
    if (wintabHandler())
        wintabHandler()->close();
    for (HCURSOR& loaded : m_cursors)
        if (loaded)
            DestroyCursor(loaded);
}

void ZnWin32SimpleSketchWindow::onPenEnter()
{
    PaintManager& manager = PaintManager::Instance();
    manager.SetCurrentLayerStack(m_stack);
    m_enteredBrushCommand = currentBrushCommand();
    // Copied before a brush is chosen below, because that changes the manager's parameters.
    m_savedPaintParms = std::make_unique<paintcore::PaintParms>(*manager.GetPaintParms());
    // The side is remembered between visits, so a pen that returns with its eraser end turned
    // needs no new side event.
    if (m_eraserInUse)
        useEraserBrush();
    else
        usePenBrush();
    updateCursor();
    SetFocus(m_hwnd);
}

void ZnWin32SimpleSketchWindow::onPenLeave()
{
    PaintManager& manager = PaintManager::Instance();
    manager.SetCurrentLayerStack(m_previousStack);
    // The brush goes in first and the saved parameters second: setting a brush changes the paint
    // parameters, so the other order would lose the user's own values.
    setPaintCoreBrush(ZnBrushLibrary::instance().brushForCommand(m_enteredBrushCommand));
    if (m_savedPaintParms) {
        manager.SetPaintParms(*m_savedPaintParms, true);
        m_savedPaintParms.reset();
    }
}

void ZnWin32SimpleSketchWindow::onEraserSide()
{
    m_eraserInUse = true;
    useEraserBrush();
}

void ZnWin32SimpleSketchWindow::onTipSide()
{
    m_eraserInUse = false;
    usePenBrush();
}

void ZnWin32SimpleSketchWindow::usePenBrush() { usePadPenBrush(); }

void ZnWin32SimpleSketchWindow::useEraserBrush()
{
    setPaintCoreBrush((*typeBaseBrushParameters(EraserMedia)));
    PaintManager& manager = PaintManager::Instance();
    paintcore::PaintParms parms = *manager.GetPaintParms();
    // Changed on a copy of what the eraser brush has just set, so its sizes stay and only the
    // colour is replaced.
    parms.color = kyColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
    manager.SetPaintParms(parms, true);
}

void ZnWin32SimpleSketchWindow::onPenDown(const ZnPenEvent& event)
{
    if (m_drawingEnabled)
        m_stroke.begin(event);
}

void ZnWin32SimpleSketchWindow::onPenDrag(const ZnPenEvent& event)
{
    if (m_drawingEnabled)
        m_stroke.moveTo(event);
}

void ZnWin32SimpleSketchWindow::onPenUp(const ZnPenEvent& event)
{
    if (m_drawingEnabled)
        m_stroke.end(event);
}

void ZnWin32SimpleSketchWindow::enableTabletInput()
{
    disablePressAndHold(false);
    m_inkInUse = inkHandler() && inkHandler()->enableInk();
    if (!m_inkInUse && wintabHandler())
        wintabHandler()->open();
}

ZnSketchCursor ZnWin32SimpleSketchWindow::currentCursor() const
{
    return sketchCursorFor(m_drawingEnabled, *m_showBrushCursor, m_inkInUse);
}

HCURSOR ZnWin32SimpleSketchWindow::cursor(ZnSketchCursor kind)
{
    // A reference into the cache: the first request fills the slot and later ones reuse it.
    // Without a Windows resource manager the slot stays null and is tried again next time.
    HCURSOR& loaded = m_cursors[static_cast<int>(kind)];
    if (!loaded)
        if (auto* resources = dynamic_cast<kyWinResourceManager*>(kyResourceManager::instance()))
            loaded = resources->loadCursor(kCursorNames[static_cast<int>(kind)]);
    return loaded;
}

void ZnWin32SimpleSketchWindow::updateCursor() { SetCursor(cursor(currentCursor())); }

ZnWin32SimpleSketchWindow* createSimpleSketchWindow(int x, int y, int width, int height, HWND parent)
{
    auto* pad = new ZnWin32SimpleSketchWindow(width, height);
    pad->registerClass(ZnWin32SimpleSketchWindow::kClassName, nullptr, nullptr, nullptr, CS_HREDRAW | CS_VREDRAW);
    const RECT rect{x, y, x + width, y + height};
    if (pad->create(ZnWin32SimpleSketchWindow::kClassName, parent, nullptr, rect, WS_CHILD | WS_VISIBLE | WS_BORDER, 0,
                    ZnWin32SimpleSketchWindow::kClassName)) {
        pad->enableTabletInput();
        pad->updateCursor();
    }
    return pad;
}
