#pragma once

namespace BenchMeasure {

// The calling thread's processor time, user and kernel, in seconds: what a
// real-time factor is measured in, so that other work on the machine (and
// time the thread spends waiting) does not count.
class ThreadClock
{
public:
    static double Seconds();
};

} // namespace BenchMeasure
