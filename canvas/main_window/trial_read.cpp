#include "canvas/main_window/trial_read.h"

#include "canvas/document/threaded_jobs.h"
#include "canvas/document/threaded_task.h"
#include "canvas/main_window/flow_support.h"
#include "canvas/main_window/scratch_stack.h"
#include "fileformats/document/image_file_info.h"

#include <string>

namespace main_window_flow {

TrialRead readOnTrial(const kyString::IString& path, bool isPenFile)
{
    if (!fileIsOpenable(path))
        return TrialRead::refused;
    if (isPenFile)
        return TrialRead::opens;
    ZnScratchStack scratch;
    if (scratch.index() < 0)
        return TrialRead::refused;
    std::string format;
    bool saveAsRequired = false;
    kyImageFileInfo info;
    ZnThreadedTaskOpenFile job(path, scratch.index(), format, saveAsRequired, &info);
    const int state = runThreadedTask(job);
    if (state == kyUtil::TaskStatus::cancelRequested)
        return TrialRead::cancelled;
    return state == kyUtil::TaskStatus::finishedNormally && job.image() ? TrialRead::opens : TrialRead::refused;
}

}  // namespace main_window_flow
