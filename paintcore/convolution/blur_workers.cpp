#include "paintcore/convolution/blur_workers.h"

#include "foundation/threads/thread.h"

#include <memory>
#include <vector>

namespace paintcore {
namespace {

// One part on a thread of its own; the call waits for it before the
// function object goes away.
class BlurPartThread : public kyThread::Thread {
public:
    BlurPartThread(const std::function<void(int)>& part, int index)
        : kyThread::Thread(&BlurPartThread::entry, this), part(&part), index(index)
    {}
    void Run() { (*part)(index); }

private:
    static void entry(void* self) { static_cast<BlurPartThread*>(self)->Run(); }

    const std::function<void(int)>* part;
    int index;
};

}  // namespace

void RunBlurParts(int count, const std::function<void(int part)>& part)
{
    std::vector<std::unique_ptr<BlurPartThread>> workers;
    workers.reserve(count > 1 ? size_t(count - 1) : 0);
    for (int i = 1; i < count; ++i) {
        auto worker = std::make_unique<BlurPartThread>(part, i);
        if (worker->start().code() != 0)
            worker->Run();
        else
            workers.push_back(std::move(worker));
    }
    if (count > 0)
        part(0);
    // Every thread here was started and is joined once, the case in which
    // wait cannot fail.
    for (std::unique_ptr<BlurPartThread>& worker : workers)
        worker->wait();
}

}  // namespace paintcore
