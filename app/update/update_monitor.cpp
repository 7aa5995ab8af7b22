#include "app/update/update_monitor.h"

#include "app/services/version_manager.h"
#include "app/shell/shell_host.h"
#include "app/update/web_links.h"
#include "dialogs/update/notice_dialog.h"
#include "services/preferences/user_preference.h"
#include "services/preferences/user_preference_io.h"
#include "services/shell/wait_cursor.h"
#include "services/shell/web.h"

#include <cctype>
#include <cstdlib>
#include <memory>

namespace {

const char16_t kSettingsFile[] = u"updateCheck.xml";
const int kDaysAfterSuccess = 15;
const int kDaysAfterFailure = 1;
const int kNewUpdateNotice = 5551;
const int kNoUpdateNotice = 5552;
const int kNoConnectionNotice = 5553;
const int kNoNewUpdateNotice = 5554;
const int kTakeMeThere = 6;
const int kShowMostRecent = 6;

std::string trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos)
        return std::string();
    std::size_t last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

// Holds the monitor's lock for a scope.
class Locked {
public:
    explicit Locked(ZnUpdateMonitor& monitor) : m_monitor(monitor) { m_monitor.lock(); }
    ~Locked() { m_monitor.unlock(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    ZnUpdateMonitor& m_monitor;
};

bool openSettingsFile(kyUserPreferenceIO& io)
{
    io.setFileName(kyOS::Filename(kyString::IString(kSettingsFile)));
    return io.setApplicationFolder(ZnVersionManager::instance()->applicationFolder());
}

}  // namespace

std::map<std::string, std::string> parseRevisionNotice(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        std::size_t equals = line.find('=');
        if (line.empty() || equals == std::string::npos)
            continue;
        std::string key = trimmed(line.substr(0, equals));
        std::string value = trimmed(line.substr(equals + 1));
        if (key.empty() || key[0] == '#' || value.empty())
            continue;
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        values[key] = value;
    }
    return values;
}

bool isWebAddress(const kyString::IString& url)
{
    std::string text = url.asUTF8();
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

std::function<kyDate()>& ZnUpdateMonitor::now()
{
    static std::function<kyDate()> clock = [] { return kyDate::now(); };
    return clock;
}

ZnUpdateMonitor::ZnUpdateMonitor()
{
    m_latestRevision = kyUserPreferenceUInt::registerOrGetIn(u"Latest Revision", 0, m_settings);
    m_latestUrl = kyUserPreferenceString::registerOrGetIn(u"Latest URL", kyString::IString(), m_settings);
    m_latestRevisionOpened = kyUserPreferenceUInt::registerOrGetIn(u"Latest Revision Opened", 0, m_settings);
    m_nextCheck = kyUserPreferenceDate::registerOrGetIn(u"Next Automatic Check Date", now()(), m_settings);
    kyUserPreferenceIO io;
    if (openSettingsFile(io))
        io.read(m_settings);
}

ZnUpdateMonitor::~ZnUpdateMonitor() = default;

ZnUpdateMonitor& ZnUpdateMonitor::instance()
{
    static ZnWinUpdateMonitor monitor;
    return monitor;
}

void ZnUpdateMonitor::save()
{
    kyUserPreferenceIO io;
    if (openSettingsFile(io))
        io.write(m_settings);
}

bool ZnUpdateMonitor::downloadNotice(const kyString::IString& url, std::string& text)
{
    text.clear();
    std::unique_ptr<kyWeb> web(kyWeb::create(url));
    if (!web)
        return false;
    kyString::CString bytes;
    if (!web->readAll(bytes))
        return false;
    text.assign(bytes.c_str(), bytes.length());
    return true;
}

void ZnUpdateMonitor::processNotice(const std::string& text)
{
    Locked locked(*this);
    std::map<std::string, std::string> values = parseRevisionNotice(text);
    auto revisionText = values.find("REVISION");
    unsigned revision = revisionText == values.end()
                            ? 0u
                            : static_cast<unsigned>(std::strtoul(revisionText->second.c_str(), nullptr, 10));
    if (revisionText != values.end() && revision == 0) {
        resetNotice();
        return;
    }
    auto url = values.find("URL");
    if (url != values.end() && !url->second.empty() && *m_latestRevision < revision) {
        *m_latestRevision = revision;
        *m_latestUrl = kyString::IString(url->second.c_str(), kyString::UTF8Encoding);
        save();
    }
}

bool ZnUpdateMonitor::isNewRevisionAvailable()
{
    Locked locked(*this);
    return !m_latestUrl->isEmpty() && *m_latestRevisionOpened != *m_latestRevision;
}

void ZnUpdateMonitor::markOpened()
{
    *m_latestRevisionOpened = *m_latestRevision;
    save();
}

void ZnUpdateMonitor::resetNotice()
{
    *m_latestRevision = 0;
    *m_latestUrl = kyString::IString();
    *m_latestRevisionOpened = 0;
    save();
}

bool ZnUpdateMonitor::isCheckDue() const { return !(now()() < *m_nextCheck); }

void ZnUpdateMonitor::scheduleNextCheck(bool succeeded)
{
    kyDate next = now()();
    next.addDays(succeeded ? kDaysAfterSuccess : kDaysAfterFailure);
    *m_nextCheck = next;
    save();
}

void ZnUpdateMonitor::postpone()
{
    *m_latestRevision = *m_latestRevisionOpened;
    save();
}

bool ZnUpdateMonitor::openLatest()
{
    Locked locked(*this);
    // The address came from the web: anything but a web page (a file, a
    // program) must not reach the shell.
    if (m_latestUrl->isEmpty() || !isWebAddress(*m_latestUrl))
        return false;
    std::unique_ptr<kyWeb> web(kyWeb::create(*m_latestUrl));
    if (web)
        web->openInBrowser();
    markOpened();
    return true;
}

bool ZnUpdateMonitor::checkNow()
{
    kyWaitCursor wait;
    Locked locked(*this);
    std::string text;
    if (!downloadNotice(ZnWeb::instance().urlForTopic(u"update"), text)) {
        reportNoConnection();
        return false;
    }
    processNotice(text);
    if (isNewRevisionAvailable()) {
        if (askOpenNewRevision())
            openLatest();
        else
            postpone();
    } else if (m_latestUrl->isEmpty()) {
        reportNoNotice();
    } else if (askOpenLatestAgain()) {
        openLatest();
    }
    return true;
}

// The user-interface thread is the only one here, so the lock only counts.
void ZnWinUpdateMonitor::lock() { ++m_lockDepth; }

void ZnWinUpdateMonitor::unlock() { --m_lockDepth; }

void ZnWinUpdateMonitor::reportNoConnection()
{
    runNoticeDialog(kNoConnectionNotice, ZnShellHost::installed().mainWindow);
}

void ZnWinUpdateMonitor::reportNoNotice() { runNoticeDialog(kNoUpdateNotice, ZnShellHost::installed().mainWindow); }

bool ZnWinUpdateMonitor::askOpenNewRevision()
{
    return runNoticeDialog(kNewUpdateNotice, ZnShellHost::installed().mainWindow) == kTakeMeThere;
}

bool ZnWinUpdateMonitor::askOpenLatestAgain()
{
    return runNoticeDialog(kNoNewUpdateNotice, ZnShellHost::installed().mainWindow) == kShowMostRecent;
}
