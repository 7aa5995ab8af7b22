#include "foundation/threads/task_status.h"

namespace kyUtil {

void TaskStatus::setSize(int width, int height, int stepCount)
{
    m_width.store(width, std::memory_order_release);
    m_height.store(height, std::memory_order_release);
    m_stepCount.store(stepCount, std::memory_order_release);
}

void TaskStatus::start(const TaskStatus& sizes)
{
    setSize(sizes.width(), sizes.height(), sizes.stepCount());
    m_started.store(true, std::memory_order_release);
}

}  // namespace kyUtil
