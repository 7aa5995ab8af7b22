#include "dialogs/small/steady_stroke_dialog.h"

#include "dialogs/small/slider_scroll.h"
#include "foundation/log/log_channels.h"
#include "platform/w32/w32.h"

namespace {

const int kTemplate = 1050;
const int kSlider = 1000;
const int kLessLabel = 1004;
const int kMoreLabel = 1005;

}  // namespace

const char* const ZnSteadyStrokeController::kLogChannel = "Steady Stroke";

// The one controller is known from its construction, so the window's first
// messages already find it.
ZnSteadyStrokeController::ZnSteadyStrokeController(float* smoothness) : m_smoothness(smoothness) { openSlot() = this; }

ZnSteadyStrokeController::~ZnSteadyStrokeController()
{
    if (openSlot() == this)
        openSlot() = nullptr;
}

ZnSteadyStrokeController*& ZnSteadyStrokeController::openSlot()
{
    static ZnSteadyStrokeController* controller = nullptr;
    return controller;
}

ZnSteadyStrokeController* ZnSteadyStrokeController::open() { return openSlot(); }

void ZnSteadyStrokeController::setSmoothness(float value)
{
    *m_smoothness = value;
    kyLog::printf(kLogChannel, "Smoothness: %.2f\n", static_cast<double>(value));
}

int ZnWin32SteadyStrokeDialog::onInitDialog()
{
    setSliderRange(kSlider, 0, 100);
    setSliderPos(kSlider, static_cast<int>(m_controller.smoothness() * 100));
    return 1;
}

int ZnWin32SteadyStrokeDialog::onHScroll(int code, int, w32::HWND)
{
    if (isSliderMove(code)) {
        m_controller.setSmoothness(getSliderPos(kSlider) * 0.01f);
        return 1;
    }
    return isSliderEnd(code) ? 1 : 0;
}

int ZnWin32SteadyStrokeDialog::onClose()
{
    delete &m_controller;
    return 1;
}

ZnWinSteadyStrokeController::ZnWinSteadyStrokeController(float* smoothness)
    : ZnSteadyStrokeController(smoothness), m_dialog(*this)
{}

ZnWinSteadyStrokeController::~ZnWinSteadyStrokeController()
{
    // The window may have gone already with its owner.
    if (hasWindow())
        w32::DestroyWindow(m_dialog.hwnd());
}

bool ZnWinSteadyStrokeController::run(w32::HWND owner)
{
    if (!owner)
        return false;
    return m_dialog.createModeless(w32::MAKEINTRESOURCEW(kTemplate), owner);
}

void ZnWinSteadyStrokeController::show()
{
    enableControls();
    if (hasWindow())
        w32::ShowWindow(m_dialog.hwnd(), w32::SW_SHOW);
}

void ZnWinSteadyStrokeController::enableControls()
{
    for (int id : {kSlider, kLessLabel, kMoreLabel})
        m_dialog.enableItem(id, true);
}

bool showSteadyStroke(w32::HWND owner, float* smoothness)
{
    ZnSteadyStrokeController* controller = ZnSteadyStrokeController::open();
    if (!controller) {
        controller = new ZnWinSteadyStrokeController(smoothness);
        controller->run(owner);
    }
    controller->show();
    return controller->hasWindow();
}

void destroySteadyStroke() { delete ZnSteadyStrokeController::open(); }

void enableSteadyStrokeControls()
{
    if (ZnSteadyStrokeController* controller = ZnSteadyStrokeController::open())
        controller->enableControls();
}

bool ZnWinSteadyStrokeController::hasWindow() const { return m_dialog.hwnd() && w32::IsWindow(m_dialog.hwnd()); }
