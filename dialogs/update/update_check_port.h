#pragma once
// The running update check as the progress dialog drives it; the program's
// automatic update fills it.
class ZnUpdateCheckPort {
public:
    virtual ~ZnUpdateCheckPort() = default;
    virtual void startCheck() = 0;
    // Whether the check has its answer, and whether its task has ended.
    virtual bool isAnswered() = 0;
    virtual bool isFinished() = 0;
    // The user gave up waiting, or the time ran out.
    virtual void cancel() = 0;
    virtual void fail() = 0;
    // Returns when the check's task has ended.
    virtual void waitForTask() = 0;
};
