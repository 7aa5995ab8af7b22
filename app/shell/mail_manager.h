#pragma once
// ZnMailManager: sends the current sketch as an attachment through the
// user's mail client. The picture is saved to a private temporary folder
// that lives for the run; the Linux client is reached with "xdg-email
// --attach", and a missing xdg-email is the road of a missing mail system.
#include "foundation/strings/istring.h"
#include "platform/w32/core/types.h"

class ZnMailDocument;

class ZnMailManager {
public:
    virtual ~ZnMailManager() = default;
    // A current document and a main window controller.
    virtual bool canSend();
    virtual bool sendSketch();
    virtual bool sendFile(const kyString::IString& path) = 0;

    // The process's manager: null until ZnWinMailManager::install.
    static ZnMailManager* instance();

    // Saves the document as <base>.<extension> in the temporary folder.
    bool saveToTempFile(ZnMailDocument& document, const kyString::IString& extension, kyString::IString& path);
    void removeTempFolder();
    // Moves a file someone else wrote into the temporary folder and answers
    // its new path; a file that cannot be moved stays where it is.
    kyString::IString takeFile(const kyString::IString& path);
    const kyString::IString& tempFolder() const { return m_tempFolder; }

protected:
    static void setInstance(ZnMailManager* manager);

private:
    bool ensureTempFolder();

    kyString::IString m_tempFolder;
};

class ZnWinMailManager : public ZnMailManager {
public:
    static ZnWinMailManager& install();

    bool sendFile(const kyString::IString& path) override;
};

// Mail client results: 0 sent, 1 cancelled by the user, -1 no mail system,
// -2 login failure, -3 any other failure, -4 a path that cannot be passed.
int mapiSendFile(w32::HWND owner, const kyString::IString& path, const kyString::IString& displayName);
void showSendError(const kyString::IString& detail);
