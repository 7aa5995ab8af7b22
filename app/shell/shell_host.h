#pragma once
// What the mail and print managers need of the program around them: the
// current document, the main window, the send-mail options dialog and the
// print dialogs. The program fills the process-wide slots; an empty
// document slot means no document.
#include "foundation/strings/istring.h"
#include "platform/w32/core/types.h"

#include <functional>
#include <memory>

class ZnMailDocument {
public:
    virtual ~ZnMailDocument() = default;
    // Empty while untitled.
    virtual kyString::IString filePath() const = 0;
    virtual bool isSnapshot() const = 0;
    // Changed since it was opened or saved; unknown counts as changed.
    virtual bool isModified() const { return true; }
    // Writes a copy in the format the path's extension names.
    virtual bool saveCopyTo(const kyString::IString& path) = 0;
};

// The dialog that lets the user pick the attachment's format.
class ZnSendMailOptions {
public:
    virtual ~ZnSendMailOptions() = default;
    // False when cancelled.
    virtual bool run() = 0;
    virtual kyString::IString extension() const = 0;
    // The file the dialog already saved in that format, or empty.
    virtual kyString::IString savedPath() const = 0;
};

class ZnPrintDialogs;

struct ZnShellHost {
    ZnMailDocument* document = nullptr;
    bool hasMainWindowController = false;
    w32::HWND mainWindow = nullptr;
    // Null, or a maker that may answer null.
    std::function<std::unique_ptr<ZnSendMailOptions>()> makeOptionsDialog;
    // Null: the system's Print and Page Setup dialogs, with its printers and
    // printing to a PDF file; a test puts answers of its own here.
    ZnPrintDialogs* printDialogs = nullptr;

    static ZnShellHost& installed();
};
