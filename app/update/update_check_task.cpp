#include "app/update/update_check_task.h"

#include "foundation/core/program_clock.h"
#include "services/shell/web.h"

#include <cstdlib>
#include <memory>

namespace {

// The description decides which download page is offered, so it is read
// over HTTPS; only a test server is read over plain HTTP.
const char16_t kDescriptionUrl[] = u"https://www.varnholt.example/plenum/AutoUpdate.xml";
const char16_t kTestPath[] = u"/plenum_test/AutoUpdate.xml";
const int kRetryMilliseconds = 100;
// A cancel or a time-out is seen only between reads, and the progress
// dialog stays until the task has seen it: a read that hangs on a network
// that drops its packets is cut short. The description is a few hundred
// bytes.
const unsigned kConnectMilliseconds = 5000;
const unsigned kTransferMilliseconds = 10000;

bool readDescription(std::string& text)
{
    std::unique_ptr<kyWeb> web(kyWeb::create(ZnUpdateCheckTask::descriptionUrl()));
    if (!web)
        return false;
    web->setTimeouts(kConnectMilliseconds, kTransferMilliseconds);
    kyString::CString bytes;
    if (!web->readAll(bytes))
        return false;
    text.assign(bytes.c_str(), bytes.length());
    return true;
}

}  // namespace

kyString::IString ZnUpdateCheckTask::descriptionUrl()
{
    const char* testServer = std::getenv("CheckUpdates_Test");
    if (!testServer || !*testServer)
        return kDescriptionUrl;
    kyString::IString url(testServer, kyString::UTF8Encoding);
    url += kTestPath;
    return url;
}

void ZnUpdateCheckTask::setState(State state)
{
    State pending = Pending;
    m_state.compare_exchange_strong(pending, state);
}

void ZnUpdateCheckTask::run()
{
    while (state() == Pending) {
        std::string text;
        if (readDescription(text)) {
            m_parsed = parseUpdateDescription(text, m_records);
            m_hasProductRecord = m_records.count(m_productKey) != 0;
            setState(Answered);
            break;
        }
        if (!m_retry)
            break;
        kyOS::clockSleepUntil(kyOS::clockDeadlineAfter(kRetryMilliseconds));
    }
}
