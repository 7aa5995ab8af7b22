// The open and save dialog the user sees: the folder on top, its sub-folders
// and the files the chosen filter lets through in a list, then the name and
// the type. A double click (or Enter on a typed folder name) enters a
// folder, ".." the one above; OK checks the name and stays when it is
// refused.

#include "platform/w32/dialogs/file_dialog_choice.h"

#include "platform/w32/controls/edit.h"
#include "platform/w32/controls/list_controls.h"
#include "platform/w32/dialogs/dialog_builder.h"
#include "platform/w32/input/input.h"

#include <vector>

namespace w32::detail {
namespace {

struct Entry {
    std::u16string name;
    bool folder = false;
};

// State of one dialog run. It lives on the stack of showFileDialog, and the window holds only a
// pointer to it in DWLP_USER. The record and the choice belong to the caller; q is a private copy
// that changes as the user moves between folders and filters.
struct Box {
    const OPENFILENAMEW* ofn = nullptr;
    FileDialogQuestion q;
    std::vector<Entry> entries;
    FileDialogChoice* choice = nullptr;
};

Box* boxOf(HWND dialog) { return reinterpret_cast<Box*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

// Reads the current folder again and rebuilds both entries and the list box from it. The two must
// stay in step, since a list index is used directly as an index into entries; this is why the list
// box has no sorting style and rows are added in the order of entries.
void relist(HWND dialog)
{
    Box* box = boxOf(dialog);
    listFileDialogFolder(box->ofn, &box->q);
    box->entries.clear();
    if (box->q.folder != u"/")
        box->entries.push_back(Entry{u"..", true});
    for (const std::u16string& folder : box->q.folders)
        box->entries.push_back(Entry{folder, true});
    for (const std::u16string& file : box->q.files)
        box->entries.push_back(Entry{file, false});
    SendDlgItemMessageW(dialog, kFileDialogListId, LB_RESETCONTENT, 0, 0);
    for (const Entry& entry : box->entries) {
        // The brackets mark a folder on screen only; entries keeps the bare name that enterFolder
        // needs.
        const std::u16string shown = entry.folder ? u"[" + entry.name + u"]" : entry.name;
        SendDlgItemMessageW(dialog, kFileDialogListId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SetDlgItemTextW(dialog, kFileDialogFolderId, box->q.folder.c_str());
}

// Moves to a sub-folder, the folder above or a whole path, then clears the name field and lists
// again. The name may refer into entries, which relist empties, so it must not be read after that
// call.
void enterFolder(HWND dialog, const std::u16string& name)
{
    Box* box = boxOf(dialog);
    std::u16string& folder = box->q.folder;
    if (name == u"..") {
        const std::size_t slash = folder.rfind(u'/');
        // Going up cuts the last part: "/home/docs" becomes "/home", and "/home" becomes "/"
        // rather than an empty string.
        folder = slash == std::u16string::npos ? folder + u"/.." : slash == 0 ? u"/" : folder.substr(0, slash);
    } else
        folder = name[0] == u'/' ? name : (folder == u"/" ? u"" : folder) + u"/" + name;
    SetDlgItemTextW(dialog, kFileDialogNameId, u"");
    relist(dialog);
}

// A name typed or picked: a folder is entered, a file is checked.
void confirm(HWND dialog)
{
    Box* box = boxOf(dialog);
    const std::u16string typed = dialogItemText(dialog, kFileDialogNameId);
    // With nothing typed, OK acts on the selected row if it is a folder. With a file row or no
    // selection it does nothing and the dialog stays open.
    if (typed.empty()) {
        const LRESULT picked = SendDlgItemMessageW(dialog, kFileDialogListId, LB_GETCURSEL, 0, 0);
        if (picked >= 0 && static_cast<std::size_t>(picked) < box->entries.size() &&
            box->entries[static_cast<std::size_t>(picked)].folder)
            enterFolder(dialog, box->entries[static_cast<std::size_t>(picked)].name);
        return;
    }
    const bool whole = typed[0] == u'/';
    // ".." is tested by itself so that enterFolder shortens the path instead of appending to it.
    if (typed == u".." || isFolder(whole ? typed : box->q.folder + u"/" + typed)) {
        enterFolder(dialog, typed);
        return;
    }
    std::u16string path;
    if (!acceptFileDialogName(dialog, box->ofn, &box->q, typed, &path))
        return;
    // The choice is written only once the name has been accepted, so a cancelled run leaves the
    // caller's defaults in it.
    box->choice->path = path;
    box->choice->filterIndex = box->q.filterIndex;
    box->choice->readOnly = IsDlgButtonChecked(dialog, kFileDialogReadOnlyId) == BST_CHECKED;
    EndDialog(dialog, IDOK);
}

void picked(HWND dialog, bool twice)
{
    Box* box = boxOf(dialog);
    const LRESULT index = SendDlgItemMessageW(dialog, kFileDialogListId, LB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= box->entries.size())
        return;
    // This is a copy, because entering a folder rebuilds entries and would destroy a referenced
    // element.
    const Entry entry = box->entries[static_cast<std::size_t>(index)];
    if (entry.folder) {
        if (twice)
            enterFolder(dialog, entry.name);
        return;
    }
    // A single click on a file only fills the name field; a double click then confirms through the
    // same path as OK, with the same checks.
    SetDlgItemTextW(dialog, kFileDialogNameId, entry.name.c_str());
    if (twice)
        confirm(dialog);
}

// The descriptions of the filter pairs, in order.
std::vector<std::u16string> filterNames(LPCWSTR filter)
{
    std::vector<std::u16string> names;
    // Each round keeps a description and steps over its patterns, until an empty description ends
    // the list. "Text", "*.txt", "All", "*.*" gives "Text" and "All"; a null filter gives no
    // names.
    for (const char16_t* at = filter; at && *at;) {
        names.emplace_back(at);
        at += names.back().size() + 1;
        at += std::u16string(at).size() + 1;
    }
    return names;
}

INT_PTR boxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // The pointer has to be stored before relist runs, as relist finds the box through it.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        Box* box = reinterpret_cast<Box*>(lParam);
        for (const std::u16string& name : filterNames(box->ofn->lpstrFilter))
            SendDlgItemMessageW(dialog, kFileDialogTypeId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // Filter indices count from 1 and combo box rows from 0.
        SendDlgItemMessageW(dialog, kFileDialogTypeId, CB_SETCURSEL, box->q.filterIndex - 1, 0);
        SetDlgItemTextW(dialog, kFileDialogNameId, box->q.name.c_str());
        CheckDlgButton(dialog, kFileDialogReadOnlyId, (box->ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
        relist(dialog);
        SetFocus(GetDlgItem(dialog, kFileDialogNameId));
        // FALSE tells the dialog manager to leave the focus where SetFocus has just put it.
        return FALSE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        confirm(dialog);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case kFileDialogListId:
        if (HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == LBN_DBLCLK)
            picked(dialog, HIWORD(wParam) == LBN_DBLCLK);
        return TRUE;
    case kFileDialogTypeId:
        if (HIWORD(wParam) == CBN_SELCHANGE) {
            const LRESULT index = SendDlgItemMessageW(dialog, kFileDialogTypeId, CB_GETCURSEL, 0, 0);
            // Without a selection the index is negative, and the first filter is used.
            boxOf(dialog)->q.filterIndex = index >= 0 ? static_cast<DWORD>(index) + 1 : 1;
            relist(dialog);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

DialogTemplate boxTemplate(const OPENFILENAMEW& ofn, bool save)
{
    DialogTemplate t = modalDialogFrame(ofn.lpstrTitle ? ofn.lpstrTitle
                                        : save         ? u"Save As"
                                                       : u"Open",
                                        RECT{0, 0, 280, 186});
    constexpr WORD kLabel = 0xFFFF;
    // Each label comes right before the control it names, as Win32 passes a label's mnemonic on to
    // the next control. The folder field is read-only and has no WS_TABSTOP, so Tab passes it by.
    t.items = {
        dialogItem(u"STATIC", kLabel, 0, RECT{7, 9, 55, 19}, u"Look &in:"),
        dialogItem(u"EDIT", kFileDialogFolderId, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, RECT{58, 7, 273, 19}),
        dialogItem(u"LISTBOX", kFileDialogListId, LBS_NOTIFY | WS_BORDER | WS_TABSTOP | WS_VSCROLL,
                   RECT{7, 25, 273, 125}),
        dialogItem(u"STATIC", kLabel, 0, RECT{7, 133, 55, 143}, u"File &name:"),
        dialogItem(u"EDIT", kFileDialogNameId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, RECT{58, 131, 212, 143}),
        dialogItem(u"STATIC", kLabel, 0, RECT{7, 151, 55, 161}, u"Files of &type:"),
        dialogItem(u"COMBOBOX", kFileDialogTypeId, CBS_DROPDOWNLIST | WS_TABSTOP, RECT{58, 149, 212, 161}),
        dialogButton(IDOK, save ? u"&Save" : u"&Open", RECT{220, 130, 273, 144}, true),
        dialogButton(IDCANCEL, u"Cancel", RECT{220, 148, 273, 162}),
    };
    if (!(ofn.Flags & OFN_HIDEREADONLY))
        t.items.push_back(dialogItem(u"BUTTON", kFileDialogReadOnlyId, BS_AUTOCHECKBOX | WS_TABSTOP,
                                     RECT{58, 167, 212, 179}, u"Open as &read-only"));
    return t;
}

}  // namespace

bool showFileDialog(const OPENFILENAMEW* ofn, const FileDialogQuestion& start, FileDialogChoice* choice)
{
    Box box;
    box.ofn = ofn;
    box.q = start;
    box.choice = choice;
    // Any result other than IDOK counts as no choice. The box can be a local because the modal run
    // is over before this returns.
    return runModalDialog(ofn->hInstance, boxTemplate(*ofn, start.save), ofn->hwndOwner, boxProcedure,
                          reinterpret_cast<LPARAM>(&box)) == IDOK;
}

}  // namespace w32::detail
