#pragma once
// The guides on the headless canvas: the brush fixture's paint core, stack
// and 200 x 200 view, with the program's resources (the guides' pictures
// among them) behind the resource manager.
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "tools/brush/tests/brush_fixture.h"

namespace guide_test {

class GuideFixture : public brush_test::BrushFixture {
protected:
    GuideFixture()
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr);
        auto* resources = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        resources->setProgramModule(w32::GetModuleHandleW(nullptr));
    }
    ~GuideFixture() override { Gdiplus::GdiplusShutdown(m_gdiplus); }
    ZnPenEvent at(float x, float y, float scale = 1.0f) const
    {
        return ZnPenEvent(x, y, 1.0f, 0, ZnPenEvent::kPen, scale);
    }

private:
    Gdiplus::ULONG_PTR m_gdiplus = 0;
};

}  // namespace guide_test
