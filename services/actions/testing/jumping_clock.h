#pragma once
// A program clock for tests of waiting loops that sleep between their
// passes: it stands still until advanced by hand, and a sleep on it jumps
// straight to its deadline, so a loop that sleeps on it runs on one thread
// and ends exactly when its time has come.
#include "foundation/core/program_clock.h"

class JumpingClock : public kyOS::ManualClock {
public:
    JumpingClock() : m_previous(kyOS::replaceProgramClock(this)) {}
    ~JumpingClock() override { kyOS::replaceProgramClock(m_previous); }

    void sleepUntil(kyOS::ClockNanoseconds deadline) override
    {
        ++sleeps;
        if (deadline > now())
            advance(deadline - now());
    }

    int sleeps = 0;

private:
    kyOS::ClockSource* m_previous;
};
