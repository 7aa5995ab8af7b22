#include "app/program/preferences_wiring.h"

#include "actions/user/view_actions.h"
#include "app/application/application.h"
#include "app/shell/file_type_associations.h"
#include "canvas/document/sketch_document.h"
#include "canvas/main_window/win_sketch_window_controller.h"
#include "canvas/window/win_sketch_view_controller.h"
#include "dialogs/layers/layers_intro.h"
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "services/actions/action_manager.h"
#include "tools/core/sketch_tool_manager.h"

namespace {

constexpr int kMarkingMenuToolId = 1;

// The process's associations, made on first use and gone at exit.
ZnWinFileTypeAssociations& fileTypes()
{
    static ZnWinFileTypeAssociations associations;
    return associations;
}

}  // namespace

ZnPreferencesWiring::ZnPreferencesWiring(ZnWinSketchWindowController& controller, ZnSketchToolManager& tools)
    : m_controller(controller), m_tools(tools)
{
    install(this);
}

ZnPreferencesWiring::~ZnPreferencesWiring()
{
    if (&instance() == this)
        install(nullptr);
}

void ZnPreferencesWiring::saveUserPreferences() { ZnApplication::instance()->saveUserPreferences(); }

void ZnPreferencesWiring::setScrollBarsEnabled(bool on)
{
    if (ZnWinSketchViewController* canvas = m_controller.canvas()) {
        canvas->setUseScrollBars(on);
        canvas->showScrollBars(on);
    }
}

void ZnPreferencesWiring::applyDefaultBackground()
{
    if (ZnSketchDocument* document = m_controller.document())
        document->applyDefaultBackground();
}

bool ZnPreferencesWiring::layersIntroWillShow() { return ZnLayersIntroController::instance().willShow(); }

void ZnPreferencesWiring::setLayersIntroChanged() { ZnLayersIntroController::instance().setChanged(true); }

void ZnPreferencesWiring::resetMarkingMenusToDefaults()
{
    if (auto* menus = dynamic_cast<ZnMM*>(m_tools.toolById(kMarkingMenuToolId)))
        menus->resetMenusToDefaults();
}

void ZnPreferencesWiring::submitNubAction(bool isNub, bool isFullScreen, bool isLeftHanded)
{
    kyActionManager::instance().submitAction(new ZnNubAction(isNub, isFullScreen, isLeftHanded), true);
}

void ZnPreferencesWiring::refreshFileTypes() { fileTypes().readStates(); }

bool ZnPreferencesWiring::isAssociated(ZnPrefFileType type)
{
    const ZnWinFileTypeAssociations& a = fileTypes();
    switch (type) {
    case kPrefBmp:
        return a.isBmpAssociated();
    case kPrefGif:
        return a.isGifAssociated();
    case kPrefJpeg:
        return a.isJpegAssociated();
    case kPrefPng:
        return a.isPngAssociated();
    default:
        return a.isTiffAssociated();
    }
}

bool ZnPreferencesWiring::canChangeAssociation(ZnPrefFileType type)
{
    const ZnWinFileTypeAssociations& a = fileTypes();
    switch (type) {
    case kPrefBmp:
        return a.canChangeBmp();
    case kPrefGif:
        return a.canChangeGif();
    case kPrefJpeg:
        return a.canChangeJpeg();
    case kPrefPng:
        return a.canChangePng();
    default:
        return a.canChangeTiff();
    }
}

bool ZnPreferencesWiring::setAssociated(ZnPrefFileType type, bool on)
{
    ZnWinFileTypeAssociations& a = fileTypes();
    switch (type) {
    case kPrefBmp:
        return a.setBmpAssociated(on);
    case kPrefGif:
        return a.setGifAssociated(on);
    case kPrefJpeg:
        return a.setJpegAssociated(on);
    case kPrefPng:
        return a.setPngAssociated(on);
    default:
        return a.setTiffAssociated(on);
    }
}
