/*
 * Carries out the brush changes by calling the shared brush selection and then telling the windows
 * that show the brush. The actions hold only their own parameter, which travels to and from a
 * dictionary for recording and replay. The refresh callback for further windows is a single
 * function for the whole process, and setting a new one replaces the last.
 */
#include "tools/actions/brush_actions.h"

#include "actions/core/action_properties.h"
#include "brushes/apply/brush_application.h"
#include "tools/brush/brush_selection.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"

#include <cstdint>

namespace {

std::function<void()>& brushWindowsRefresh()
{
    // Built on first use, so it exists however early the setter is called.
    static std::function<void()> refresh;
    return refresh;
}

void refreshPenPressureDialog()
{
    // Calling an empty std::function would throw, so with no callback set this does nothing.
    if (brushWindowsRefresh())
        brushWindowsRefresh()();
}

bool brushToolExists()
{
    // Asking exists() first keeps instance() from being reached without a manager; a missing tool
    // gives null through the cast.
    return ZnSketchToolManager::exists() &&
           dynamic_cast<ZnBrush*>(ZnSketchToolManager::instance()->toolById(kBrushToolId)) != nullptr;
}

}  // namespace

void setBrushWindowsRefresh(std::function<void()> refresh) { brushWindowsRefresh() = std::move(refresh); }

bool ZnChangeBrushAction::perform()
{
    if (isBrushCaptureMode()) {
        brushUI().warnCaptureMode();
        return false;
    }
    // Select before notifying: the calls below pass no brush, so they can only show what is
    // current by then.
    selectBrush(brushType);
    brushUI().brushPaneCurrentBrushChanged();
    brushUI().refreshBrushEditor();
    refreshPenPressureDialog();
    return true;
}

kyDictionary* ZnChangeBrushAction::properties() const
{
    kyDictionary* p = newPropertyDictionary();
    writeNumber(*p, u"brushType", std::uint32_t(brushType));
    return p;
}

void ZnChangeBrushAction::setProperties(const kyDictionary& p)
{
    // Starts from the present value, so a missing key changes nothing. The default -1 is stored as
    // 4294967295 and the cast back to int gives -1 again.
    std::uint32_t id = std::uint32_t(brushType);
    if (readUnsigned(p, u"brushType", id))
        brushType = int(id);
}

bool ZnLastBrushAction::perform()
{
    if (toggleBrush) {
        if (!brushToolExists())
            return false;
        selectPreviousBrush();
    }
    brushUI().refreshBrushEditor();
    brushUI().brushPaneCurrentBrushChanged();
    refreshPenPressureDialog();
    return true;
}

// One field list serves writing and reading, so the key cannot differ between the two.
constexpr auto kLastBrushFields = [](auto& a, auto visit) { visit(u"toggleBrush", a.toggleBrush); };

kyDictionary* ZnLastBrushAction::properties() const { return writeFields(*this, kLastBrushFields); }

void ZnLastBrushAction::setProperties(const kyDictionary& p) { readFields(p, *this, kLastBrushFields); }

bool ZnFlipBrushAction::perform()
{
    if (flipToEraser)
        flipToEraserBrush();
    else
        flipBackFromEraserBrush();
    return true;
}

constexpr auto kFlipBrushFields = [](auto& a, auto visit) { visit(u"flipToEraser", a.flipToEraser); };

kyDictionary* ZnFlipBrushAction::properties() const { return writeFields(*this, kFlipBrushFields); }

void ZnFlipBrushAction::setProperties(const kyDictionary& p) { readFields(p, *this, kFlipBrushFields); }
