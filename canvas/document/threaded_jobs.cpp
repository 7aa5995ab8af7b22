/*
 * Runs the long open, save, scale and rotate jobs on a worker thread and settles how each one
 * ends. The status carries the reported sizes and a cancel request between the worker and the
 * waiting thread, which asks needsProgressUI whether those sizes deserve a window. Results and
 * failure texts stay in the job object, to be read once the run has ended.
 */
#include "canvas/document/threaded_jobs.h"

#include "canvas/document/canvas_operations.h"
#include "fileformats/manager/image_file_manager.h"
#include "services/resources/resource_manager.h"

namespace {

kyString::IString translated(const char16_t* text)
{
    const kyString::IString key(text);
    kyResourceManager* resources = kyResourceManager::instance();
    // Without a resource manager the key itself is shown, so it has to be readable text.
    return resources ? resources->localizedString(key) : key;
}

// (width / side) x (height / side) x steps, in double precision.
double sizeInUnits(const kyUtil::TaskStatus& status, double side)
{
    return double(status.width()) / side * (double(status.height()) / side) * double(status.stepCount());
}

// A job that ended without saying how ends as failed, unless cancelled.
void settleFailure(kyUtil::TaskStatus& status)
{
    // A cancelled status is left as it is, so that the runner returns cancelled and not failed.
    if (!status.isCancelled())
        status.setState(kyUtil::TaskStatus::failed);
}

}  // namespace

// The format name and the flag are held by reference and the description by pointer, so all three
// must outlive the run.
ZnThreadedTaskOpenFile::ZnThreadedTaskOpenFile(const kyString::IString& path, int stack, std::string& formatName,
                                               bool& saveAsRequired, kyImageFileInfo* info)
    : m_path(path), m_stack(stack), m_formatName(formatName), m_saveAsRequired(saveAsRequired), m_info(info)
{}

void ZnThreadedTaskOpenFile::run(kyUtil::TaskStatus& status)
{
    m_image = kyImageFileManager::get().openDocument(kyOS::Filename(m_path), m_stack, m_formatName, m_saveAsRequired,
                                                     m_info, &status);
    if (!m_image) {
        m_failure = kyImageFileManager::lastError();
        settleFailure(status);
        return;
    }
    // Read to the end: a cancel from now on comes too late.
    status.setCancellable(false);
    // A cancel that came during the read without stopping it still counts: the image is dropped,
    // image() gives null and the state stays cancelled.
    if (status.isCancelled())
        m_image = ilImageRef();
    else
        status.setState(kyUtil::TaskStatus::finishedNormally);
}

kyString::IString ZnThreadedTaskOpenFile::message() const { return translated(u"Opening..."); }

bool ZnThreadedTaskOpenFile::needsProgressUI(const kyUtil::TaskStatus& status) const
{
    // 6000 x 3000 pixels in two steps give 1 x 0.5 x 2 = 1.0 and get the window; one step gives
    // 0.5 and does not.
    return sizeInUnits(status, 6000.0) >= 1.0;
}

ZnThreadedTaskSaveFile::ZnThreadedTaskSaveFile(ilImage* image, int stack, kyImageFileInfo* info,
                                               const kyString::IString& target, const std::string& formatName,
                                               int option)
    : m_image(image), m_stack(stack), m_info(info), m_target(target), m_formatName(formatName), m_option(option)
{}

void ZnThreadedTaskSaveFile::run(kyUtil::TaskStatus& status)
{
    const bool written = kyImageFileManager::get().writeImage(m_image.get(), m_stack, m_info, kyOS::Filename(m_target),
                                                              m_formatName, m_option, &status);
    // Even a write that returned true is no success once cancelled.
    m_succeeded = written && !status.isCancelled();
    if (!m_succeeded) {
        if (!status.isCancelled())
            m_failure = kyImageFileManager::lastError();
        settleFailure(status);
        return;
    }
    // The file is in place: there is nothing left to cancel.
    status.setCancellable(false);
    status.setState(kyUtil::TaskStatus::finishedNormally);
}

kyString::IString ZnThreadedTaskSaveFile::message() const { return translated(u"Saving..."); }

bool ZnThreadedTaskSaveFile::needsProgressUI(const kyUtil::TaskStatus& status) const
{
    return sizeInUnits(status, 4000.0) >= 1.0;
}

bool canvasJobNeedsProgressUI(const kyUtil::TaskStatus& status)
{
    // A single step never gets the window, however large: 8000 x 8000 in one step is 4.0 units,
    // but the step count refuses it.
    return status.stepCount() >= 2 && sizeInUnits(status, 4000.0) >= 1.0;
}

void ZnThreadedTaskScaleCanvas::run(kyUtil::TaskStatus& status)
{
    scaleStackWork(m_scaleX, m_scaleY, m_stack, &status);
    status.setState(kyUtil::TaskStatus::finishedNormally);
}

kyString::IString ZnThreadedTaskScaleCanvas::message() const { return translated(u"Scaling..."); }

void ZnThreadedTaskRotateCanvas::run(kyUtil::TaskStatus& status)
{
    m_succeeded = rotateStackWork(m_rotateRight, &status);
    status.setState(m_succeeded ? kyUtil::TaskStatus::finishedNormally : kyUtil::TaskStatus::failed);
}

kyString::IString ZnThreadedTaskRotateCanvas::message() const { return translated(u"Rotating..."); }
