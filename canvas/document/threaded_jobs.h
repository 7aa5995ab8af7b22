#pragma once
// The four long jobs of the document and the canvas: open a file into a
// stack, save a stack to a file, scale and rotate the current stack.
#include "canvas/document/threaded_task.h"
#include "paintcore/memory/image/il_image.h"

#include <string>

class kyImageFileInfo;

class ZnThreadedTaskOpenFile : public ZnThreadedTaskWithProgress {
public:
    // The format name and the save-as flag are the caller's and set by the
    // reader; the file description is filled by it.
    ZnThreadedTaskOpenFile(const kyString::IString& path, int stack, std::string& formatName, bool& saveAsRequired,
                           kyImageFileInfo* info);
    void run(kyUtil::TaskStatus& status) override;
    kyString::IString message() const override;
    // From 36,000,000 pixels x steps.
    bool needsProgressUI(const kyUtil::TaskStatus& status) const override;

    // The image that gives the document's size; null when nothing was read.
    ilImage* image() const { return m_image.get(); }
    // Why the read failed, in the reader's words; empty after a success or
    // a cancel. Taken on the worker, where the reader reported it.
    const std::string& failure() const { return m_failure; }

private:
    kyString::IString m_path;
    int m_stack;
    std::string& m_formatName;
    bool& m_saveAsRequired;
    kyImageFileInfo* m_info;
    ilImageRef m_image;
    std::string m_failure;
};

class ZnThreadedTaskSaveFile : public ZnThreadedTaskWithProgress {
public:
    // The target is replaced only when the write is complete and was not
    // cancelled: the writer writes a temporary file beside it and renames
    // it over the target at the end.
    ZnThreadedTaskSaveFile(ilImage* image, int stack, kyImageFileInfo* info, const kyString::IString& target,
                           const std::string& formatName, int option);
    void run(kyUtil::TaskStatus& status) override;
    kyString::IString message() const override;
    // From 16,000,000 pixels x steps.
    bool needsProgressUI(const kyUtil::TaskStatus& status) const override;

    bool succeeded() const { return m_succeeded; }
    // Why the write failed (the writer's reason, a folder that cannot be
    // written, a full device); empty after a success or a cancel.
    const std::string& failure() const { return m_failure; }

private:
    ilImageRef m_image;
    int m_stack;
    kyImageFileInfo* m_info;
    kyString::IString m_target;
    std::string m_formatName;
    int m_option;
    bool m_succeeded = false;
    std::string m_failure;
};

// Large canvases (16,000,000 pixels x steps) with more than one step.
bool canvasJobNeedsProgressUI(const kyUtil::TaskStatus& status);

class ZnThreadedTaskScaleCanvas : public ZnThreadedTaskWithProgress {
public:
    ZnThreadedTaskScaleCanvas(float scaleX, float scaleY, int stack)
        : m_scaleX(scaleX), m_scaleY(scaleY), m_stack(stack)
    {}
    void run(kyUtil::TaskStatus& status) override;
    kyString::IString message() const override;
    bool needsProgressUI(const kyUtil::TaskStatus& status) const override { return canvasJobNeedsProgressUI(status); }
    bool isCancellable() const override { return false; }

private:
    float m_scaleX, m_scaleY;
    int m_stack;
};

class ZnThreadedTaskRotateCanvas : public ZnThreadedTaskWithProgress {
public:
    explicit ZnThreadedTaskRotateCanvas(bool rotateRight) : m_rotateRight(rotateRight) {}
    void run(kyUtil::TaskStatus& status) override;
    kyString::IString message() const override;
    bool needsProgressUI(const kyUtil::TaskStatus& status) const override { return canvasJobNeedsProgressUI(status); }
    bool isCancellable() const override { return false; }

    bool succeeded() const { return m_succeeded; }

private:
    bool m_rotateRight;
    bool m_succeeded = false;
};
