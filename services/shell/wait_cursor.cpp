#include "services/shell/wait_cursor.h"

#include "platform/w32/input/input.h"
#include "platform/w32/window/icons.h"

kyWaitCursor::kyWaitCursor() : m_wait(w32::LoadCursorW(nullptr, w32::IDC_WAIT))
{
    if (m_wait)
        m_replaced = w32::SetCursor(m_wait);
}

kyWaitCursor::~kyWaitCursor()
{
    if (m_replaced)
        w32::SetCursor(m_replaced);
}
