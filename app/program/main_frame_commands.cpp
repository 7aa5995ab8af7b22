/*
 * Installs one object as the application commands' window and services, and answers their
 * questions by forwarding them to the window controller, the Rondel, the symmetry tool, the pads
 * and the layer list. Construction fills the shared command targets and the shell host,
 * attachCanvas later adds the document, the action maker and the tools, and destruction takes back
 * the entries that still point here. The window controller is looked up at each call, and the
 * Rondel and layer list are pointers that may be null, so a command that comes before they exist
 * does nothing or answers "no".
 */
#include "app/program/main_frame_commands.h"
#include "app/program/colour_pad_wiring.h"
#include "app/program/layer_list_wiring.h"

#include "app/commands/command_targets.h"
#include "app/shell/send_mail_format.h"
#include "app/shell/shell_host.h"
#include "canvas/document/sketch_document.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/main_window/sketch_window_controller.h"
#include "guides/snap/symmetry_tool.h"
#include "marking_menus/rondel/sketch_rondel.h"
#include "platform/w32/w32.h"
#include "tools/pads/brush_resize_pad.h"
#include "windows/window/win32_window.h"

// The frame is kept by reference and must outlive this object: the destructor still asks it for
// its handle.
ZnMainFrameCommands::ZnMainFrameCommands(ZnWin32Window& frame) : m_frame(frame)
{
    ZnCommandTargets& targets = ZnCommandTargets::installed();
    // The targets hold plain pointers to this object and to its m_services member, so neither may
    // move or go away while it is installed.
    targets.window = this;
    targets.services = &m_services;
    // The shell's dialogs open over the frame; mail asks for the format.
    ZnShellHost& host = ZnShellHost::installed();
    // The handle is copied here once; the host does not follow a later change of the frame's
    // window.
    host.mainWindow = frame.handle();
    host.makeOptionsDialog = makeSendMailFormatOptions;
}

ZnMainFrameCommands::~ZnMainFrameCommands()
{
    ZnCommandTargets& targets = ZnCommandTargets::installed();
    // Each entry is cleared only while it still points here, so one that another object has since
    // taken over stays as it is.
    if (targets.window == this)
        targets.window = nullptr;
    if (targets.services == &m_services)
        targets.services = nullptr;
    if (targets.document == m_document.get())
        targets.document = nullptr;
    // One object serves as both document and action maker, so both entries are compared with
    // m_document.
    if (targets.actions == m_document.get())
        targets.actions = nullptr;
    // A document is closed only if a canvas was attached. The targets no longer lead to m_document
    // by now, but the object itself lives until this body ends.
    if (m_document)
        ZnSketchDocumentHolder::closeDocument();
    if (targets.tools == m_tools.get())
        targets.tools = nullptr;
    ZnShellHost& host = ZnShellHost::installed();
    if (host.mainWindow == m_frame.handle())
        host.mainWindow = nullptr;
    if (host.document == m_document.get()) {
        host.document = nullptr;
        host.hasMainWindowController = false;
    }
    // The function holds a raw pointer to m_document, which is destroyed before m_services because
    // members go in reverse order of declaration.
    m_services.printImage = nullptr;
}

void ZnMainFrameCommands::attachCanvas(ZnSketchViewController& canvas, ZnSketchToolManager& tools)
{
    ZnCommandTargets& targets = ZnCommandTargets::installed();
    m_document = std::make_unique<ZnCanvasDocumentCommands>(canvas);
    m_progress = std::make_unique<ZnTaskProgressWindow>(m_frame.handle());
    m_tools = std::make_unique<ZnToolManagerCommands>(tools);
    // The canvas is captured by reference, so it must live for as long as this service can be
    // called.
    m_services.updatePressureCurves = [&canvas] { canvas.updatePressureCurves(); };
    targets.document = m_document.get();
    targets.actions = m_document.get();
    targets.tools = m_tools.get();
    // Print takes the canvas's picture; mail takes the document.
    m_services.printImage = [document = m_document.get()] { return document->flatPicture(); };
    ZnShellHost& host = ZnShellHost::installed();
    host.document = m_document.get();
    host.hasMainWindowController = true;
}

// Posting only queues the message, so the command that asked for the close returns before the
// frame handles it.
void ZnMainFrameCommands::close() { w32::PostMessageW(m_frame.handle(), w32::WM_CLOSE, 0, 0); }

bool ZnMainFrameCommands::isFullScreen() const { return m_frame.isFullScreen(); }

namespace {

// Null while no window controller exists, which is why each caller tests the result and none keeps
// it.
ZnSketchWindowController* controller() { return ZnSketchWindowController::instance(); }

}  // namespace

bool ZnMainFrameCommands::addImage()
{
    ZnSketchWindowController* window = controller();
    return window && window->addImage();
}

void ZnMainFrameCommands::showImageSizeDialog()
{
    if (ZnSketchWindowController* window = controller())
        window->runImageSizeDialog();
}

void ZnMainFrameCommands::showCanvasSizeDialog()
{
    if (ZnSketchWindowController* window = controller())
        window->runCanvasSizeDialog();
}

void ZnMainFrameCommands::showBrightnessContrastDialog()
{
    // The argument selects the dialog: 0 here, 1 for hue and saturation, 2 for colour balance.
    if (ZnSketchWindowController* window = controller())
        window->runImageColorDialog(0);
}

void ZnMainFrameCommands::showHueSaturationDialog()
{
    if (ZnSketchWindowController* window = controller())
        window->runImageColorDialog(1);
}

void ZnMainFrameCommands::showColorBalanceDialog()
{
    if (ZnSketchWindowController* window = controller())
        window->runImageColorDialog(2);
}

void ZnMainFrameCommands::clearRecentFiles()
{
    if (ZnSketchWindowController* window = controller())
        window->clearRecentFiles();
}

kyString::IString ZnMainFrameCommands::recentFilePath(int index) const
{
    kyString::IString path;
    // Without a controller the string is returned as it was made; the index is passed on
    // unchecked.
    if (ZnSketchWindowController* window = controller())
        window->recentFile(index, path);
    return path;
}

void ZnMainFrameCommands::saveRecording()
{
    if (ZnSketchWindowController* window = controller())
        window->saveRecordingToFile();
}

void ZnMainFrameCommands::loadRecording()
{
    if (ZnSketchWindowController* window = controller())
        window->loadRecordingFromFile();
}

bool ZnMainFrameCommands::isNub() const { return m_rondel && m_rondel->isNub(); }

bool ZnMainFrameCommands::isLeftHanded() const { return m_rondel && m_rondel->isMirrored(); }

bool ZnMainFrameCommands::areRondelHotspotsShown() const { return m_rondel && m_rondel->hotSpotsShown(); }

void ZnMainFrameCommands::toggleRondelHotspots()
{
    if (m_rondel)
        m_rondel->setShowHotSpots(!m_rondel->hotSpotsShown());
}

bool ZnMainFrameCommands::symmetryFlag(bool vertical) const
{
    return vertical ? ZnSymmetryTool::symmetryY() : ZnSymmetryTool::symmetryX();
}

void ZnMainFrameCommands::toggleSymmetryFlag(bool vertical)
{
    // setSymmetry takes both axes at once, so both are read first and the untouched one is handed
    // back. With X on and Y off, vertical true sets (on, on) and vertical false sets (off, off).
    const bool x = ZnSymmetryTool::symmetryX(), y = ZnSymmetryTool::symmetryY();
    ZnSymmetryTool::setSymmetry(vertical ? x : !x, vertical ? !y : y);
}

bool ZnMainFrameCommands::isColorPuckShown() const { return ZnColourPadWiring::isShown(); }

void ZnMainFrameCommands::toggleColorPuck() { ZnColourPadWiring::toggle(); }

bool ZnMainFrameCommands::isBrushPuckShown() const { return ZnBrushResizePad::instance().isShown(); }

void ZnMainFrameCommands::toggleBrushPuck() { ZnBrushResizePad::instance().toggleVisible(); }

bool ZnMainFrameCommands::layerMarkingCommandEnabled(int command) const
{
    return m_layers && m_layers->markingCommandEnabled(command);
}
