#pragma once
// ZnUpdateCheckTask: reads the update description on the program's worker
// thread and parses it. A manual check retries a failed read every 100 ms
// until it is answered, cancelled or failed; an automatic one tries once
// and stays pending when the read fails. Every read is bounded by short
// HTTP time-outs, so the task ends soon after it is told to. The product it looks for is named by
// its key in the description's records.
#include "app/update/update_description.h"
#include "foundation/threads/async_task.h"

#include <atomic>
#include <string>
#include <utility>

class ZnUpdateCheckTask : public kyThread::AsyncTask {
public:
    enum State { Pending = -1, Answered = 0, Cancelled = 1, Failed = 2 };

    ZnUpdateCheckTask(bool retry, std::string productKey) : m_retry(retry), m_productKey(std::move(productKey)) {}

    void run() override;

    State state() const { return m_state.load(); }
    // Moves a pending task to the state; a task that has ended keeps its own.
    void setState(State state);
    void cancel() { setState(Cancelled); }
    bool hasProductRecord() const { return m_hasProductRecord.load(); }
    // The description was read and was a well-formed document.
    bool isParsed() const { return m_parsed.load(); }
    // Complete once the task is done.
    const ZnProductRecords& records() const { return m_records; }

    // The update description's address; "CheckUpdates_Test" names a test
    // server whose description lies under "/plenum_test/AutoUpdate.xml".
    static kyString::IString descriptionUrl();

private:
    const bool m_retry;
    const std::string m_productKey;
    std::atomic<State> m_state{Pending};
    std::atomic<bool> m_hasProductRecord{false};
    std::atomic<bool> m_parsed{false};
    ZnProductRecords m_records;
};
