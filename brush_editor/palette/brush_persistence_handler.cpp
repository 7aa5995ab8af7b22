/*
 * Runs the Open and Save dialogs for brush files and carries the folder of a chosen file over to
 * the next dialog. Both chooser methods go through choose(), which turns a kind and a direction
 * into a question; runBrushFileDialog() answers it and also serves the New Brush dialog directly.
 * The path and the brush folder kept by the brush manager are written only after a choice, so a
 * cancel leaves both as they were.
 */
#include "brush_editor/palette/brush_persistence_handler.h"

#include "brushes/images/custom_brush_manager.h"
#include "brushes/library/localized_text.h"
#include "services/shell/win_file_dialog.h"
#include "windows/dialog/win32_dialog.h"

#include <string>

using kyString::IString;

namespace {

// The folder that holds the file: the text before its last separator.
IString folderOf(const IString& path)
{
    const std::u16string text = path.c_str();
    const size_t slash = text.rfind(u'/');
    if (slash == std::u16string::npos)
        return IString();
    // The root keeps its slash: "/a.zip" gives "/", while "/b/a.zip" gives "/b".
    return IString(text.substr(0, slash == 0 ? 1 : slash).c_str());
}

}  // namespace

bool runBrushFileDialog(const ZnBrushFileQuestion& question, IString& path)
{
    ZnWinCustomBrushManager& brushes = ZnWinCustomBrushManager::instance();
    kyWinFileDialog dialog(question.owner);
    dialog.setFilter(localizedText(question.filter));
    dialog.setInitialFolder(brushes.customBrushesFolder());
    if (!question.fileName.isEmpty())
        dialog.setFileName(localizedText(question.fileName));
    if (!question.defaultExtension.isEmpty())
        dialog.setDefaultExtension(question.defaultExtension);
    if (question.filterIndex > 0)
        dialog.setFilterIndex(question.filterIndex);
    ZnWin32Dialog::disableModelessDialogs(true);
    const bool chosen = dialog.run(question.open);
    // Enabled again before the result is looked at, so the early return of a cancel cannot leave
    // the modeless dialogs disabled.
    ZnWin32Dialog::disableModelessDialogs(false);
    if (!chosen)
        return false;
    path = dialog.fileName();
    brushes.setCustomBrushesFolder(folderOf(path));
    return true;
}

IString ZnWin32BrushPersistenceHandler::filterFor(int kind)
{
    return localizedText(kind == 1 ? IString(u"XML Files (*.xml)|*.xml|") : IString(u"ZIP Files (*.zip)|*.zip|"));
}

bool ZnWin32BrushPersistenceHandler::choose(IString& path, int kind, bool open)
{
    ZnBrushFileQuestion question;
    question.owner = m_owner ? m_owner() : nullptr;
    question.filter = kind == 1 ? IString(u"XML Files (*.xml)|*.xml|") : IString(u"ZIP Files (*.zip)|*.zip|");
    question.open = open;
    if (!open) {
        question.fileName = IString(u"Custom Brush Set");
        question.defaultExtension = IString(u"xml");
    }
    return runBrushFileDialog(question, path);
}

bool ZnWin32BrushPersistenceHandler::chooseImportFile(IString& path, int kind) { return choose(path, kind, true); }

bool ZnWin32BrushPersistenceHandler::chooseExportFile(IString& path, int kind) { return choose(path, kind, false); }
