#pragma once
// A clock the test sets: while one lives, programClockSeconds reads its `seconds` (the
// double-click, the caret, the frame-rate count, the world's animations and shader time), so
// nothing a test checks moves with the machine's load.
#include "core/Framework.h"

namespace kv::test {

class TestClock {
public:
    explicit TestClock(double start = 0) : outer_(programClockSeconds), outerSeconds_(seconds_)
    {
        seconds_ = start;
        programClockSeconds = [] { return seconds_; };
    }
    ~TestClock()
    {
        programClockSeconds = outer_;
        seconds_ = outerSeconds_;
    }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void advance(double seconds) { seconds_ += seconds; }
    double now() const { return seconds_; }

private:
    static inline double seconds_ = 0;
    double (*outer_)();
    double outerSeconds_;
};

} // namespace kv::test
