#pragma once
// The attachment format asked for before the sketch is mailed: JPEG, PNG or
// TIFF, with the size each would have on request. The sizes come from
// copies written into a private temporary folder; the copy of the chosen
// format is the one mailed, so the mail manager takes it before the
// options go, and the folder with whatever is left in it goes with them.
// Main thread only.

#include "windows/dialog/win32_dialog.h"

#include <map>
#include <string>

// What the options need of the sketch being mailed.
class ZnSendMailSketch {
public:
    virtual ~ZnSendMailSketch() = default;
    // Empty while untitled.
    virtual kyString::IString filePath() const = 0;
    // Changed since it was opened or saved.
    virtual bool isModified() const = 0;
    // Writes a copy in the format the path's extension names.
    virtual bool saveCopyTo(const kyString::IString& path) = 0;
};

class ZnSendMailOptionsController {
public:
    // Removes the private folder and the copies still in it.
    virtual ~ZnSendMailOptionsController();
    ZnSendMailOptionsController(const ZnSendMailOptionsController&) = delete;
    ZnSendMailOptionsController& operator=(const ZnSendMailOptionsController&) = delete;

    // True when the dialog ended with "Send Mail".
    virtual bool run() = 0;

    // The copy already written in the chosen format; false when none was.
    bool cachedFile(kyString::IString& path) const;
    // Bytes of the sketch written in the format; 0 when it cannot be
    // written or measured. Each format is written once.
    unsigned fileSize(const kyString::IString& formatName);

    // The chosen extension without the dot: "jpg", "png" or "tif" after a
    // confirmed run; at first the unchanged sketch's own extension, else
    // "tif".
    kyString::IString format;

    w32::HWND owner() const { return m_owner; }
    const std::string& folder() const { return m_folder; }

protected:
    ZnSendMailOptionsController(w32::HWND owner, ZnSendMailSketch* sketch);

private:
    bool ensureFolder();

    w32::HWND m_owner;
    ZnSendMailSketch* m_sketch;
    std::map<std::u16string, kyString::IString> m_temporaryFiles;
    std::string m_folder;
};

class ZnWin32SendMailOptionsDialog : public ZnWin32Dialog {
public:
    explicit ZnWin32SendMailOptionsDialog(ZnSendMailOptionsController& controller) : m_controller(controller) {}

    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;

private:
    void showFileSize(int controlId, const char16_t* formatName);

    ZnSendMailOptionsController& m_controller;
};

class ZnWinSendMailOptionsController : public ZnSendMailOptionsController {
public:
    ZnWinSendMailOptionsController(w32::HWND owner, ZnSendMailSketch* sketch)
        : ZnSendMailOptionsController(owner, sketch)
    {}

    bool run() override;
};

// The caller owns the controller; the sketch may be null.
ZnSendMailOptionsController* newSendMailOptionsController(w32::HWND owner, ZnSendMailSketch* sketch);
