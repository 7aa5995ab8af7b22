#pragma once
// The gallery pane's record of provider changes: any thread appends, the
// pane's own thread takes the whole queue at once.
#include "foundation/strings/istring.h"
#include "foundation/threads/thread_mutex.h"

#include <utility>
#include <vector>

class ZnGalleryChangeQueue {
public:
    using Change = std::pair<kyString::IString, int>;

    // Neither name nor kind is examined: a name reported twice is queued twice.
    void append(const kyString::IString& name, int kind);
    // The queued changes in arrival order; the queue is empty afterwards.
    std::vector<Change> takeAll();
    void clear();
    bool empty();

private:
    kyThread::Mutex m_mutex;
    std::vector<Change> m_changes;
};
