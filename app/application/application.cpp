/*
 * Creates the single application object on demand and ties it to the preference system. The
 * constructor registers the preferences with their defaults and keeps pointers to the live values,
 * so the getters follow later changes without asking again. Loading and saving go through the
 * preferences file functions, and shutdown ends the object's life.
 */
#include "app/application/application.h"

#include "app/preferences/app_preference_keys.h"
#include "app/services/application_preferences_file.h"
#include "services/preferences/user_preference.h"

namespace {

constexpr int kResetBrushAndColorOptions = 1;
constexpr int kResetCanvasAndPen = 8;
constexpr int kResetHandedness = 16;

ZnApplication* s_application = nullptr;

}  // namespace

ZnApplication* ZnApplication::instance()
{
    if (!s_application)
        s_application = new ZnApplication;
    return s_application;
}

// Members are initialised in the order of their declaration, so m_enableRotateCanvas must stay
// declared before m_rotateCanvasAtStartup, which copies the value it points to.
ZnApplication::ZnApplication()
    : m_penPressureMultiplier(kyUserPreferenceFloat::registerOrGet(kPenPressureMultiplier, 1.0f)),
      m_steadyStrokeSmoothness(kyUserPreferenceFloat::registerOrGet(kSteadyStrokeSmoothness, 0.2f)),
      m_leftHanded(kyUserPreferenceBool::registerOrGet(kLeftHanded, false)),
      m_enableRotateCanvas(kyUserPreferenceBool::registerOrGet(kEnableRotateCanvas, true)),
      m_rotateCanvasAtStartup(*m_enableRotateCanvas),
      m_enableBrushResizeOpacity(kyUserPreferenceBool::registerOrGet(kEnableBrushResizeOpacity, false)),
      m_enableColorBrightnessSaturation(kyUserPreferenceBool::registerOrGet(kEnableColorBrightnessSaturation, true)),
      m_enableColorBrightnessOnly(kyUserPreferenceBool::registerOrGet(kEnableColorBrightnessOnly, false)),
      m_enableColorSaturationOnly(kyUserPreferenceBool::registerOrGet(kEnableColorSaturationOnly, false))
{
    kyPreferenceResetEventHandler::registerHandler(this);
}

// Without this the reset handler list would keep a pointer to a deleted object.
ZnApplication::~ZnApplication() { kyPreferenceResetEventHandler::unregisterHandler(this); }

void ZnApplication::loadPreferences() { m_preferencesRead = readApplicationPreferences(); }

void ZnApplication::saveUserPreferences() { writeApplicationPreferences(); }

void ZnApplication::shutdown()
{
    if (m_started) {
        // The guard lives in this inner block, so it is gone before the delete below destroys the
        // mutex it refers to.
        kyThread::MutexLock guard(&m_lock, true);
        guard.lock();
        saveUserPreferences();
        guard.unlock();
    }
    if (s_application == this)
        s_application = nullptr;
    // Nothing may touch a member after this. The static pointer is cleared first so that
    // instance() cannot return the deleted object.
    delete this;
}

bool ZnApplication::openFile(const kyString::IString& path)
{
    // One path is kept; a second call replaces the first.
    m_pendingFile = path;
    return true;
}

void ZnApplication::beforeReset(int kind)
{
    // The bits combine: a kind of 9 is 8 + 1 and resets both this group and the brush and colour
    // options.
    if (kind & kResetCanvasAndPen) {
        kyUserPreference::resetByName(kEnableRotateCanvas);
        kyUserPreference::resetByName(kPenPressureMultiplier);
    }
    if (kind & kResetBrushAndColorOptions) {
        kyUserPreference::resetByName(kEnableBrushResizeOpacity);
        kyUserPreference::resetByName(kEnableColorBrightnessSaturation);
        kyUserPreference::resetByName(kEnableColorBrightnessOnly);
        kyUserPreference::resetByName(kEnableColorSaturationOnly);
    }
    // The mask is 24, so either bit alone is enough, and with both set the preference is still
    // reset once.
    if (kind & (kResetCanvasAndPen | kResetHandedness))
        kyUserPreference::resetByName(kLeftHanded);
}
