/*
 * Drives the dialog for a brush's name and icon through abstract window calls.
 * runBrushPersonalization copies the choice into the dialog's public fields, runs it, and copies
 * the results back only after OK. In between, initDialog puts the fields into the window, and each
 * change of icon source ends in checkPreviews, which decides whether OK is available. The fields
 * are the shared state, so they must be filled before the dialog starts.
 */
#include "brush_editor/editor/brush_personalization_controller.h"

#include "brush_editor/editor/brush_editor_controller.h"

#include "brushes/images/brush_preset_icon_manager.h"
#include "brushes/library/brush_icon_provider.h"
#include "brushes/library/localized_text.h"
#include "foundation/files/file.h"
#include "foundation/files/filename.h"

#include <set>

using kyString::IString;

namespace {

// Serves as the comparison key for names that differ only in case.
IString lowered(IString text) { return text.toLower(); }

}  // namespace

ZnBrushPersonalizationController::ZnBrushPersonalizationController()
    : missingText(localizedText(IString(u"Missing. See Help for more details."))),
      invalidText(localizedText(IString(u"This is not a valid icon. See Help for more details.")))
{}

void ZnBrushPersonalizationController::initDialog()
{
    // Clearing the flag lets the same object run again after a cancelled round.
    cancelled = false;
    setNameText(brushName);
    // The list must be filled before selectIcon, which looks for the name among its entries.
    fillIconList();
    selectIcon(iconName);
    setTextureOptionChecked(useTextureAsIcon);
    enableTextureOption(!textureName.isEmpty());
    if (useTextureAsIcon)
        setUseTextureAsIcon(true);
    else
        updateIconPreview();
}

void ZnBrushPersonalizationController::fillIconList()
{
    // The default entry has to come first, because readSelectedIcon reports entry 0 as an empty
    // name. Without an icon manager it is the only entry.
    addIconName(localizedText(IString(u"Default")));
    ZnBrushPresetIconManager* icons = ZnBrushPresetIconManager::instance();
    if (!icons)
        return;
    kyFileList user, builtIn;
    icons->listUserIcons(user, true);
    icons->listBuiltInIcons(builtIn);
    std::set<IString> seen;
    for (const kyFileList* list : {&user, &builtIn})
        for (const kyOS::Filename& file : *list) {
            const IString name = file.baseName();
            // User icons are listed first, so their spelling wins: a user "Leaf" hides a built-in
            // "leaf". selectIcon ignores case and could not tell the two apart.
            if (seen.insert(lowered(name)).second)
                addIconName(name);
        }
}

// The texture choice is not read here, because setUseTextureAsIcon already keeps that field
// current.
bool ZnBrushPersonalizationController::acceptDialog()
{
    brushName = readNameText();
    iconName = readSelectedIcon();
    return true;
}

void ZnBrushPersonalizationController::updateIconPreview()
{
    IString name = readSelectedIcon();
    // An empty selection stands for the default entry, so the preview shows the preset's own icon
    // while iconName stays empty.
    if (name.isEmpty())
        name = defaultIconName;
    const ZnIconFileNames files = ZnBrushIconProvider::instance().iconFileNames(name);
    checkPreviews(files.normal, files.over, files.pressed);
}

void ZnBrushPersonalizationController::setUseTextureAsIcon(bool on)
{
    useTextureAsIcon = on;
    if (!on) {
        enableIconList(true);
        // The selection is restored before the preview is updated, because updateIconPreview reads
        // the icon name back from the list.
        selectIcon(iconName);
        updateIconPreview();
        return;
    }
    refreshSelectedIcon();
    enableIconList(false);
    const ZnIconFileNames files = ZnBrushIconProvider::instance().textureIconFileNames(textureName);
    checkPreviews(files.normal, files.over, files.pressed);
}

// Tries all three images even after a failure, so each preview gets its own picture and tool tip.
// A single failure is enough to disable OK.
void ZnBrushPersonalizationController::checkPreviews(const IString& normal, const IString& over, const IString& pressed)
{
    using Setter = bool (ZnBrushPersonalizationController::*)(const IString&, const IString&);
    const struct {
        const IString& name;
        Setter show;
    } states[] = {{normal, &ZnBrushPersonalizationController::setPreviewNormal},
                  {over, &ZnBrushPersonalizationController::setPreviewOver},
                  {pressed, &ZnBrushPersonalizationController::setPreviewPressed}};
    ZnBrushPresetIconManager* icons = ZnBrushPresetIconManager::instance();
    const IString userFolder = icons ? icons->userIconFolder() : IString();
    bool allLoaded = true;
    for (const auto& state : states) {
        // The empty tool tip clears a message left by an earlier check.
        if ((this->*state.show)(state.name, IString()))
            continue;
        allLoaded = false;
        // A file that is there but does not load is no icon; one that is not
        // there is missing.
        const bool present = !userFolder.isEmpty() && !state.name.isEmpty() &&
                             kyOS::fileExists(kyOS::joinPath(userFolder, state.name).c_str());
        if (present)
            (this->*state.show)(IString(u"palette_invalid.png"), invalidText);
        else
            (this->*state.show)(IString(u"palette_missing.png"), missingText);
    }
    enableOk(allLoaded);
}

bool runBrushPersonalization(ZnBrushPersonalizationController& dialog, ZnBrushPersonalization& choice)
{
    dialog.brushName = choice.name;
    dialog.iconName = choice.icon;
    dialog.defaultIconName = choice.presetIcon;
    dialog.textureName = choice.textureName;
    // A stored wish for a texture icon is dropped when the brush has no texture to draw it from.
    dialog.useTextureAsIcon = choice.useTextureIcon && !choice.textureName.isEmpty();
    // Both signals count: a run that returns true but was marked cancelled leaves the choice
    // unchanged.
    if (!dialog.run() || dialog.cancelled)
        return false;
    choice.name = dialog.brushName;
    choice.icon = dialog.iconName;
    choice.useTextureIcon = dialog.useTextureAsIcon;
    return true;
}
