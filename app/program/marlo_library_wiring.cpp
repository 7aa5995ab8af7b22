#include "app/program/marlo_library_wiring.h"

#include "app/services/version_manager.h"
#include "canvas/document/view_actions.h"
#include "colour/marlo/marlo_color_library.h"
#include "colour/marlo_window/win_marlo_library.h"
#include "services/actions/action_manager.h"
#include "services/resources/resource_manager.h"
#include "services/shell/message_box.h"
#include "tools/actions/color_action.h"
#include "tools/core/sketch_tool_manager.h"
#include "windows/modeless/modeless_dialog_manager.h"

namespace {

constexpr int kIconWarning = 1;
constexpr int kButtonsOK = 0;

kyString::IString localized(const char16_t* text)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedStringOr(text, text) : kyString::IString(text);
}

// The wiring whose window hears of colour changes; the listener outlives
// it, so it asks for it anew each time.
ZnMarloLibraryWiring* g_listeningWiring = nullptr;

}  // namespace

ZnMarloLibraryWiring::ZnMarloLibraryWiring() = default;

ZnMarloLibraryWiring::~ZnMarloLibraryWiring()
{
    if (g_listeningWiring == this)
        g_listeningWiring = nullptr;
    ZnEditorControllers& editors = ZnEditorControllers::installed();
    if (editors.marloLibrary == this)
        editors.marloLibrary = nullptr;
    if (ZnMarloLibraryController::host() == this)
        ZnMarloLibraryController::setHost(nullptr);
}

void ZnMarloLibraryWiring::startUp()
{
    m_presets = std::make_unique<ZnMarloPresetsFile>(ZnVersionManager::instance()->applicationFolder());
    m_presets->setFailureReporter([](const kyOS::Filename& file) {
        showMessageBox(localized(u"The Marlo custom colors could not be saved."), file.path(), kIconWarning, kButtonsOK,
                       kyAnswerOK, kyString::IString());
    });
    // A missing file is the first start: no custom colours.
    m_presets->load();
    ZnMarloColorLibrary::instance()->setCustomSetObserver(m_presets.get());
}

void ZnMarloLibraryWiring::attach(w32::HWND frame)
{
    ZnWinMarloLibraryController::setMainWindow(frame);
    ZnMarloLibraryController::setHost(this);
    ZnEditorControllers::installed().marloLibrary = this;
    // The controller, which restores the last pick, is made now; its window
    // only when first shown, which is at start when it was open at the last
    // exit.
    ZnMarloLibraryController::instance();
    m_attached = true;
    if (ZnModelessDialogManager::instance().isMarloLibraryVisible())
        show();
    // Every colour change, the library's own included, reaches its window.
    static bool listening = false;
    if (!listening) {
        listening = true;
        ZnChangeColorAction::listeners().push_back([](const kyColorRGBA& color, const void* owner) {
            if (g_listeningWiring && g_listeningWiring->attached())
                ZnMarloLibraryController::instance()->onColorChanged(color, owner);
        });
    }
    g_listeningWiring = this;
}

void ZnMarloLibraryWiring::shutDown()
{
    if (m_attached)
        ZnMarloLibraryController::instance()->destroyWindow();
    m_attached = false;
    if (!m_presets)
        return;
    if (ZnMarloColorLibrary* library = ZnMarloColorLibrary::live())
        library->setCustomSetObserver(nullptr);
    m_presets->save();
}

bool ZnMarloLibraryWiring::isShown() { return m_attached && ZnMarloLibraryController::instance()->isVisible(); }

void ZnMarloLibraryWiring::show()
{
    m_attached = true;
    ZnMarloLibraryController::instance()->show();
}

void ZnMarloLibraryWiring::hide()
{
    if (m_attached)
        ZnMarloLibraryController::instance()->hide();
}

void ZnMarloLibraryWiring::submitColorChange(const kyColorRGBA& color, const void* owner)
{
    kyActionManager::instance().submitAction(new ZnChangeColorAction(color, owner), true);
}

void ZnMarloLibraryWiring::selectToolForCurrentBrush()
{
    if (ZnSketchToolManager::exists())
        ZnSketchToolManager::instance()->selectDefaultToolForBrush();
}

// Through the recorded action, which shows or hides the library window
// through the editors' slot this wiring fills.
void ZnMarloLibraryWiring::toggleLibraryWindow()
{
    kyActionManager::instance().submitAction(new ZnDisplayEditorsAction(ZnDisplayEditorsAction::kColorLibrary), true);
}
