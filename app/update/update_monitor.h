#pragma once
// ZnUpdateMonitor: the state of the revision notice, a short key=value text
// on the maker's site naming the latest published revision and its page.
// The state lives in "updateCheck.xml" in the application folder; an
// interactive check downloads the notice, updates the state and offers the
// page of a new revision. The background monitor (a thread with a hidden
// window and a notification icon) keeps its interface only: nothing in this
// program starts it.
#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"
#include "services/preferences/persistent_data.h"
#include "services/values/date.h"

#include <functional>
#include <map>
#include <string>

// The notice's key=value lines, keys in upper case.
std::map<std::string, std::string> parseRevisionNotice(const std::string& text);

class ZnUpdateMonitor {
public:
    virtual ~ZnUpdateMonitor();

    virtual bool start() = 0;
    virtual void stop() {}
    virtual void lock() = 0;
    virtual void unlock() = 0;
    virtual void reportNoConnection() = 0;
    virtual void reportNoNotice() = 0;
    // True when the user wants the page of a new revision.
    virtual bool askOpenNewRevision() = 0;
    // True when the user wants the page of the known revision again.
    virtual bool askOpenLatestAgain() = 0;
    // The user skipped the new revision: a later check announces it again.
    virtual void postpone();
    virtual bool openLatest();

    static ZnUpdateMonitor& instance();

    bool checkNow();
    void processNotice(const std::string& text);
    bool isNewRevisionAvailable();
    void markOpened();
    void resetNotice();
    bool isCheckDue() const;
    void scheduleNextCheck(bool succeeded);
    // The notice's bytes; false when it could not be read. Virtual so that
    // a test can serve the notice.
    virtual bool downloadNotice(const kyString::IString& url, std::string& text);

    unsigned latestRevision() const { return *m_latestRevision; }
    const kyString::IString& latestUrl() const { return *m_latestUrl; }
    unsigned latestRevisionOpened() const { return *m_latestRevisionOpened; }
    const kyDate& nextCheckDate() const { return *m_nextCheck; }

    // The clock of the check dates; tests put a date of their own.
    static std::function<kyDate()>& now();

protected:
    ZnUpdateMonitor();
    void save();

private:
    kyPersistentDataMap m_settings;
    unsigned* m_latestRevision;
    kyString::IString* m_latestUrl;
    unsigned* m_latestRevisionOpened;
    kyDate* m_nextCheck;
};

// The Windows side: its notices are the modal dialogs 5551 to 5554 over the
// main window.
class ZnWinUpdateMonitor : public ZnUpdateMonitor {
public:
    ZnWinUpdateMonitor() = default;

    // The background monitor is not started in this program.
    bool start() override { return false; }
    void lock() override;
    void unlock() override;
    void reportNoConnection() override;
    void reportNoNotice() override;
    bool askOpenNewRevision() override;
    bool askOpenLatestAgain() override;

private:
    int m_lockDepth = 0;
};

// Only web pages are handed to the browser.
bool isWebAddress(const kyString::IString& url);
