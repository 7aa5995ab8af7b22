/*
 * Measures time as differences between program-clock readings, so a manual clock drives it as
 * well. A stopwatch stores the total of its finished spans and adds the open span whenever it is
 * read.
 */
#include "foundation/core/stopwatch.h"

#include "foundation/core/program_clock.h"

namespace kyOS {

[[gnu::hot]] std::int64_t performanceCounter() { return clockNow(); }

std::int64_t performanceFrequency() { return nanosecondsPerSecond; }

double counterSpanSeconds(std::int64_t start, std::int64_t end)
{
    const std::int64_t frequency = performanceFrequency();
    const std::int64_t d = end - start;
    // A span of 2500000000 gives 0.5 + 2.0. Division truncates toward zero and the remainder takes
    // the sign of d, so a reversed span of that length gives -0.5 - 2.0.
    return static_cast<double>(d % frequency) / static_cast<double>(frequency) + static_cast<double>(d / frequency);
}

double Stopwatch::start()
{
    m_startCount = performanceCounter();
    m_running = true;
    return m_elapsed;
}

double Stopwatch::stop()
{
    if (m_running) {
        m_running = false;
        m_elapsed += counterSpanSeconds(m_startCount, performanceCounter());
    }
    return m_elapsed;
}

double Stopwatch::reset()
{
    // Read before the fields are cleared, since elapsed() needs the running flag to include the
    // open span.
    const double total = elapsed();
    m_running = false;
    m_elapsed = 0.0;
    return total;
}

// Marked hot: a recorded pen sample reads it, and the hot functions lie
// together, away from the rest of the program.
[[gnu::hot]] double Stopwatch::elapsed() const
{
    if (!m_running)
        return m_elapsed;
    return m_elapsed + counterSpanSeconds(m_startCount, performanceCounter());
}

void sleep(unsigned milliseconds) { clockSleepUntil(clockDeadlineAfter(milliseconds)); }

void spinWait(unsigned milliseconds)
{
    Stopwatch watch;
    watch.start();
    const double seconds = milliseconds / 1000.0;
    while (watch.elapsed() < seconds) {
    }
}

}  // namespace kyOS
