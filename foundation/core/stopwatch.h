#pragma once
// kyOS::Stopwatch: an accumulating timer on the program clock, and the
// sleeps of the operating-system layer.

#include <cstdint>

namespace kyOS {

// The counter the stopwatch reads: program-clock nanoseconds.
std::int64_t performanceCounter();
// Counts per second of performanceCounter.
std::int64_t performanceFrequency();
// Seconds between two counter values. The whole seconds are divided out
// first, so long spans keep their fraction exactly.
double counterSpanSeconds(std::int64_t start, std::int64_t end);

class Stopwatch {
public:
    Stopwatch() = default;

    // Starts a span and returns the total before it. Starting a running
    // stopwatch restarts its span and drops the part already run.
    double start();
    // Ends the running span, if any; returns the total.
    double stop();
    // Returns the total, running span included, and stops at 0.
    double reset();
    // The total, running span included.
    double elapsed() const;
    bool isRunning() const { return m_running; }

private:
    double m_elapsed = 0.0;
    bool m_running = false;
    std::int64_t m_startCount = 0;
};

// Blocks the thread for the given time on the program clock. On a clock a
// test advances by hand, that takes another thread advancing it.
void sleep(unsigned milliseconds);
// Loops without yielding until the time has passed; for very short waits.
// On a clock advanced by hand it, too, waits for another thread.
void spinWait(unsigned milliseconds);

}  // namespace kyOS
