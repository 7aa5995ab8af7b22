#include "app/program/preferences_wiring.h"

#include "app/application/application.h"
#include "app/shell/file_type_associations.h"
#include "canvas/document/sketch_document.h"
#include "canvas/document/view_actions.h"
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

// The associations' operations for each of the page's file types.
struct FileTypeOperations {
    bool (ZnWinFileTypeAssociations::*associated)() const;
    bool (ZnWinFileTypeAssociations::*changeable)() const;
    bool (ZnWinFileTypeAssociations::*associate)(bool);
};

const FileTypeOperations& fileType(ZnPrefFileType type)
{
    using A = ZnWinFileTypeAssociations;
    static const FileTypeOperations operations[kPrefFileTypeCount] = {
        {&A::isBmpAssociated, &A::canChangeBmp, &A::setBmpAssociated},
        {&A::isGifAssociated, &A::canChangeGif, &A::setGifAssociated},
        {&A::isJpegAssociated, &A::canChangeJpeg, &A::setJpegAssociated},
        {&A::isPngAssociated, &A::canChangePng, &A::setPngAssociated},
        {&A::isTiffAssociated, &A::canChangeTiff, &A::setTiffAssociated},
    };
    return operations[type >= 0 && type < kPrefFileTypeCount ? type : kPrefTiff];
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

bool ZnPreferencesWiring::isAssociated(ZnPrefFileType type) { return (fileTypes().*fileType(type).associated)(); }

bool ZnPreferencesWiring::canChangeAssociation(ZnPrefFileType type)
{
    return (fileTypes().*fileType(type).changeable)();
}

bool ZnPreferencesWiring::setAssociated(ZnPrefFileType type, bool on)
{
    return (fileTypes().*fileType(type).associate)(on);
}
