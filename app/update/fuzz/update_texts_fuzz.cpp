// Fuzz target: the texts the update checks download. The first byte chooses
// the reader: 0 the update description, whose records' versions are then
// read and compared as a check does; 1 the revision notice, processed by
// the update monitor; 2 a version text alone, compared with itself and
// with the running version.
#include "app/testing/private_environment.h"
#include "app/update/auto_update.h"
#include "app/update/update_description.h"
#include "app/update/update_monitor.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A monitor that downloads nothing and is never asked anything here.
class QuietMonitor : public ZnWinUpdateMonitor {
public:
    bool downloadNotice(const kyString::IString&, std::string&) override { return false; }
    void reportNoConnection() override {}
    void reportNoNotice() override {}
    bool askOpenNewRevision() override { return false; }
    bool askOpenLatestAgain() override { return false; }
};

void versions(const kyString::IString& text)
{
    ZnVersion version;
    if (!parseVersion(text, version))
        return;
    if (compareVersions(version, version))
        std::abort();  // no version is newer than itself
    ZnVersion running;
    parseVersion(u"6.2.5", running);
    compareVersions(version, running);
    compareVersions(running, version);
}

void description(const std::string& text)
{
    ZnProductRecords records;
    if (!parseUpdateDescription(text, records))
        return;
    for (const auto& entry : records) {
        versions(entry.second.value);
        versions(entry.second.win.value);
        versions(entry.second.mac.value);
    }
}

void notice(const std::string& text)
{
    static PrivateEnvironment home;
    static QuietMonitor monitor;
    monitor.processNotice(text);
    monitor.isNewRevisionAvailable();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        description(text);
        break;
    case 1:
        notice(text);
        break;
    default:
        versions(kyString::IString(text.c_str(), kyString::UTF8Encoding));
        break;
    }
    return 0;
}
