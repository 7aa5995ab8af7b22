/*
 * Finds out whether a file can be opened by running the ordinary open job into a scratch layer
 * stack and reporting how it ended, with the cheap checks first.
 */
#include "canvas/main_window/trial_read.h"

#include "canvas/document/threaded_jobs.h"
#include "canvas/document/threaded_task.h"
#include "canvas/main_window/flow_support.h"
#include "canvas/main_window/scratch_stack.h"
#include "fileformats/document/image_file_info.h"

#include <string>

namespace main_window_flow {

TrialRead readOnTrial(const kyString::IString& path, bool isPenFile, std::string& reason)
{
    reason.clear();
    if (!fileIsOpenable(path, &reason))
        return TrialRead::refused;
    if (isPenFile)
        return TrialRead::opens;
    // Declared before the job, so the stack outlasts the job that reads into it.
    ZnScratchStack scratch;
    if (scratch.index() < 0) {
        reason = "no room for another layer stack to read it into";
        return TrialRead::refused;
    }
    std::string format;
    bool saveAsRequired = false;
    kyImageFileInfo info;
    ZnThreadedTaskOpenFile job(path, scratch.index(), format, saveAsRequired, &info);
    const int state = runThreadedTask(job);
    if (state == kyUtil::TaskStatus::cancelRequested)
        return TrialRead::cancelled;
    // A normal finish that leaves no image still counts as a refusal, with the job's own reason.
    if (state == kyUtil::TaskStatus::finishedNormally && job.image())
        return TrialRead::opens;
    reason = job.failure();
    return TrialRead::refused;
}

}  // namespace main_window_flow
