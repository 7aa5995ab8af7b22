// Custom brush textures: capture mode, new texture names, storing and
// importing texture files, and the messages that refuse other work while a
// capture holds the brush.
#include "brush_editor/editor/brush_editor_controller.h"

#include "brush_editor/editor/custom_brush_icon_composer.h"
#include "brush_editor/palette/brush_palette_controller.h"
#include "brush_editor/preview/brush_preview_renderer.h"
#include "brushes/apply/brush_application.h"
#include "brushes/images/custom_brush_manager.h"
#include "brushes/library/custom_brush_image.h"
#include "brushes/library/localized_text.h"
#include "foundation/core/guid.h"
#include "foundation/files/file.h"
#include "foundation/files/filename.h"
#include "services/shell/message_box.h"
#include "tools/core/sketch_tool_manager.h"

#include <random>

using kyString::IString;

namespace {

// Replacement set through setTextureManager; null selects the standard manager. It is not owned
// here, so whoever installs it must keep it alive while it is set.
ZnCustomBrushManager* g_textureManager = nullptr;

// Words the kernel's generator gives; the library's own generator when the
// kernel has none, so a name is never a fixed one.
kyOS::Guid randomWords()
{
    kyOS::Guid guid;
    if (guid.create())
        return guid;
    // Seeded once, on the first failure of create, and then carried on, so later calls continue
    // the sequence. The loop below overwrites every word the failed create may have left.
    static std::mt19937 fallback{std::random_device{}()};
    for (std::uint32_t& word : guid.words)
        word = std::uint32_t(fallback());
    return guid;
}

// Looks in the user's folder and the built-in one, so that a new name cannot collide with a
// texture in either. An unset folder is skipped.
bool textureFileExists(ZnCustomBrushManager& textures, const IString& name)
{
    for (const IString& folder : {textures.userTextureFolder(), textures.builtInTextureFolder()})
        if (!folder.isEmpty() && kyOS::fileExists(kyOS::joinPath(folder, name).c_str()))
            return true;
    return false;
}

void warn(const char16_t* text)
{
    showMessageBox(localizedText(IString(text)), IString(), 1, 0, kyAnswerOK, IString());
}

}  // namespace

ZnCustomBrushManager& ZnBrushEditorController::textureManager()
{
    return g_textureManager ? *g_textureManager : ZnWinCustomBrushManager::instance();
}

void ZnBrushEditorController::setTextureManager(ZnCustomBrushManager* manager) { g_textureManager = manager; }

// Four words of eight hex digits make the name: 1, 2, 3 and 0xab give
// "00000001-00000002-00000003-000000ab.tif". The loop draws again while such a file exists. No
// file is created, so the name is not reserved until a texture is stored under it.
IString ZnBrushEditorController::newTextureName()
{
    ZnCustomBrushManager& textures = textureManager();
    IString name;
    do {
        const kyOS::Guid guid = randomWords();
        name.format("%08x-%08x-%08x-%08x.tif", unsigned(guid.words[0]), unsigned(guid.words[1]),
                    unsigned(guid.words[2]), unsigned(guid.words[3]));
    } while (textureFileExists(textures, name));
    return name;
}

void ZnBrushEditorController::setCaptureMode(int mode)
{
    if (ZnSketchToolManager* tools = ZnSketchToolManager::instance()) {
        // Pending tool work is finished before the mode changes, both on entering and on leaving
        // capture. Stroke shapes are suspended only on entering.
        tools->finishPendingOperations(0);
        if (mode != 0)
            tools->suspendStrokeShapeMode();
    }
    setBrushCaptureMode(mode);
}

void ZnBrushEditorController::setTextureType()
{
    // Index 1 means "texture"; any other index is stored as "shape".
    m_current.customBrushType = IString(textureTypeIndex() == 1 ? u"texture" : u"shape");
    // Must be kept before the new name replaces it: storeCapturedTexture returns to this name if
    // the file cannot be saved. Only one step back is remembered.
    m_previousTextureName = m_current.customBrushName;
    m_current.customBrushName = newTextureName();
    apply();
}

// Runs when a capture has ended. The brush gets its new texture name first, so that the redraw and
// the palette work with that name; then capture is switched off.
void ZnBrushEditorController::textureCaptured()
{
    setTextureType();
    redrawTexture();
    setCaptureOn(false);
    setCaptureMode(0);
    // The new name changes the brush's icon only when the texture serves as the icon, so otherwise
    // the palette and the pane are left alone.
    if (m_current.useTextureIcon) {
        refresh(false);
        if (ZnBrushPaletteController* palette = ZnBrushPaletteController::instance())
            palette->refreshPalette();
        notifyPane(true, true);
    }
}

// Static entry for callers that hold no editor; without an open editor the event is dropped.
void ZnBrushEditorController::textureCapturedInstance()
{
    if (ZnBrushEditorController* editor = instance())
        editor->textureCaptured();
}

// The kind is compared without regard to case, and anything but "texture" is treated as a shape.
// Shape icons are tinted with the paint colour at the time of this call.
void ZnBrushEditorController::makeTextureIcons(const IString& name, const IString& kind)
{
    ZnCustomBrushIconComposer& composer = ZnCustomBrushIconComposer::instance();
    if (kind.compareNoCase(IString(u"texture")) == 0)
        composer.makeTextureIcons(name);
    else
        composer.makeShapeIcons(name, currentPaintColour());
}

bool ZnBrushEditorController::storeCapturedTexture(ilImage* image, const IString& name, const IString& kind)
{
    if (!image || name.isEmpty())
        return false;
    if (!textureManager().saveTexture(image, name)) {
        // The brush must not point at a file that was never written.
        warn(u"The captured texture could not be saved; the brush keeps its texture.");
        // The name is taken back only if the brush still carries it. A brush that has since moved
        // on to another texture keeps its own.
        if (m_current.customBrushName == name) {
            m_current.customBrushName = m_previousTextureName;
            apply();
            refresh(false);
        }
        return false;
    }
    // The icons come after the save because the composer loads the texture back by name through
    // the same texture manager.
    makeTextureIcons(name, kind);
    return true;
}

// Copies a texture into the user's folder under a fresh name. That name is returned in every case,
// also when the source is refused or absent, so the result does not tell whether a file was
// copied.
IString ZnBrushEditorController::importTexture(const IString& sourceName, const IString& sourceFolder,
                                               const IString& kind)
{
    const IString name = newTextureName();
    ZnCustomBrushManager& textures = textureManager();
    const IString user = textures.userTextureFolder();
    // Source names come from brush files: only a plain name is looked up.
    if (!isSingleFileName(sourceName) || user.isEmpty() ||
        !kyOS::fileExists(kyOS::joinPath(sourceFolder, sourceName).c_str()))
        return name;
    textures.copyTexture(sourceName, name, user, sourceFolder);
    // If the copy cannot be loaded, the composer returns without writing an icon.
    makeTextureIcons(name, kind);
    return name;
}

ilImageRef ZnBrushEditorController::textureImage(const IString& name)
{
    if (name.isEmpty())
        return ilImageRef();
    return textureManager().loadTexture(name);
}

// The text comes back untranslated; showCaptureBusyMessage passes it through localizedText. Kinds
// outside 0 to 3 get the general wording.
IString ZnBrushEditorController::captureBusyText(int kind)
{
    switch (kind) {
    case 0:
        return IString(u"Please quit the capture mode before you switch to the other brush.");
    case 1:
        return IString(u"Please quit the capture mode before you close the dialog.");
    case 2:
        return IString(u"Please quit the capture mode before you reset the current brush.");
    case 3:
        return IString(u"Please quit the capture mode before you export the current brush.");
    default:
        return IString(u"Please quit the capture mode.");
    }
}

void ZnBrushEditorController::showCaptureBusyMessage(int kind)
{
    showMessageBox(localizedText(captureBusyText(kind)), IString(), 1, 0, kyAnswerOK, IString());
}

void ZnBrushEditorController::showCannotCaptureMessage()
{
    warn(u"Can't capture the brush because the current layer is locked or hidden.");
}

void ZnBrushEditorController::showEmptyCaptureMessage()
{
    warn(u"Can't complete the capture command because the selected area is empty.");
}
