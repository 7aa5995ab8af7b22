#pragma once
// The open and save file dialogs. The folder is listed without following a
// symbolic link out of it, files through the chosen filter; the choice is
// checked against the flags (a missing file or folder is reported and the
// dialog stays; replacing a file asks first) and nothing on disk is created
// or deleted. Paths use '/'.

#include "platform/w32/core/types.h"

#include <functional>
#include <string>
#include <vector>

namespace w32 {

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;  // pairs of description and patterns, each NUL-ended, then a NUL
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;  // from 1
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    void* lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};

BOOL GetOpenFileNameW(OPENFILENAMEW* ofn);
BOOL GetSaveFileNameW(OPENFILENAMEW* ofn);
// FNERR_BUFFERTOOSMALL after a name that did not fit (the first two units of
// the buffer then hold the size needed), else 0.
DWORD CommDlgExtendedError();

namespace detail {

// What the dialog shows, and what a user (or a test) answers.
struct FileDialogQuestion {
    bool save = false;
    std::u16string folder;
    std::vector<std::u16string> folders;  // sub-folders, sorted
    std::vector<std::u16string> files;    // files the filter lets through, sorted
    DWORD filterIndex = 1;
    std::u16string name;  // the name field
    int asked = 0;        // how many times this run has asked before
};
struct FileDialogAnswer {
    bool ok = false;
    std::u16string name;    // in the folder, or a whole path
    DWORD filterIndex = 0;  // 0 keeps the filter
    bool readOnly = false;
};
// Answers every file dialog from now on; without an answerer the dialog is
// shown and run.
void setFileDialogAnswerer(std::function<FileDialogAnswer(const FileDialogQuestion&)> answerer);

// The ids of the shown dialog's controls.
constexpr int kFileDialogFolderId = 1121;
constexpr int kFileDialogListId = 1120;
constexpr int kFileDialogNameId = 1148;
constexpr int kFileDialogTypeId = 1136;
constexpr int kFileDialogReadOnlyId = 1040;

}  // namespace detail
}  // namespace w32
