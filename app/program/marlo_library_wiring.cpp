#include "app/program/marlo_library_wiring.h"

#include "app/program/canvas_pad_pen.h"
#include "app/services/version_manager.h"
#include "colour/marlo/marlo_color_library.h"
#include "colour/marlo_window/win_marlo_library.h"
#include "services/resources/resource_manager.h"
#include "services/shell/message_box.h"

namespace {

constexpr int kIconWarning = 1;
constexpr int kButtonsOK = 0;

kyString::IString localized(const char16_t* text)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedStringOr(text, text) : kyString::IString(text);
}

}  // namespace

ZnMarloLibraryWiring::ZnMarloLibraryWiring() = default;

ZnMarloLibraryWiring::~ZnMarloLibraryWiring()
{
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

void ZnMarloLibraryWiring::attach(w32::HWND frame, ZnCanvasPadPen* pen)
{
    m_pen = pen;
    ZnWinMarloLibraryController::setMainWindow(frame);
    ZnMarloLibraryController::setHost(this);
    ZnEditorControllers::installed().marloLibrary = this;
    // The window is made now, hidden, and only placed when first shown.
    ZnMarloLibraryController::instance();
    m_windowMade = true;
}

void ZnMarloLibraryWiring::shutDown()
{
    if (m_windowMade)
        ZnMarloLibraryController::instance()->destroyWindow();
    m_pen = nullptr;
    if (!m_presets)
        return;
    if (ZnMarloColorLibrary* library = ZnMarloColorLibrary::live())
        library->setCustomSetObserver(nullptr);
    m_presets->save();
}

bool ZnMarloLibraryWiring::isShown() { return m_windowMade && ZnMarloLibraryController::instance()->isVisible(); }

void ZnMarloLibraryWiring::show()
{
    m_windowMade = true;
    ZnMarloLibraryController::instance()->show();
}

void ZnMarloLibraryWiring::hide()
{
    if (m_windowMade)
        ZnMarloLibraryController::instance()->hide();
}

void ZnMarloLibraryWiring::submitColorChange(const kyColorRGBA& color, const void* owner)
{
    if (m_pen)
        m_pen->setColor(color);
    // As the colour-change action will: every colour view hears of it.
    if (m_windowMade)
        ZnMarloLibraryController::instance()->onColorChanged(color, owner);
}

void ZnMarloLibraryWiring::toggleLibraryWindow()
{
    if (isShown())
        hide();
    else
        show();
}
