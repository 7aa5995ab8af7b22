#pragma once
// kyWaitCursor: shows the wait cursor for the guard's lifetime and then
// puts back the cursor it replaced, so nested guards unwind in order.
#include "platform/w32/core/types.h"

class kyWaitCursor {
public:
    kyWaitCursor();
    ~kyWaitCursor();
    kyWaitCursor(const kyWaitCursor&) = delete;
    kyWaitCursor& operator=(const kyWaitCursor&) = delete;

private:
    w32::HCURSOR m_wait = nullptr;
    w32::HCURSOR m_replaced = nullptr;
};
