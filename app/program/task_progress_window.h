#pragma once
// The progress window of the document's long jobs: the runner of a large
// open, save, scale or rotation shows the small dialogs' progress window
// over the main frame, which follows and may cancel the job.
#include "canvas/document/threaded_task.h"
#include "platform/w32/w32.h"

class ZnTaskProgressWindow : public ZnThreadedTaskProgressUI {
public:
    // Installs itself for the runners, and leaves again.
    explicit ZnTaskProgressWindow(w32::HWND owner);
    ~ZnTaskProgressWindow() override;
    ZnTaskProgressWindow(const ZnTaskProgressWindow&) = delete;
    ZnTaskProgressWindow& operator=(const ZnTaskProgressWindow&) = delete;

    void runModal(ZnThreadedTaskRunner& runner) override;

private:
    w32::HWND m_owner;
};
