#pragma once
// One case of a table test on its fixture's state afresh: the fixture is torn down and set up
// again as the case begins and torn down as it ends, however it ends (a failed ASSERT too).
// A fixture hands it out: FreshCase freshCase() { return {[this] { SetUp(); }, [this] { TearDown(); }}; }
#include <functional>
#include <utility>

namespace testsupport {

class FreshCase {
public:
    FreshCase(const std::function<void()>& setUp, std::function<void()> tearDown) : tearDown_(std::move(tearDown))
    {
        tearDown_();
        setUp();
    }
    ~FreshCase() { tearDown_(); }
    FreshCase(const FreshCase&) = delete;
    FreshCase& operator=(const FreshCase&) = delete;

private:
    std::function<void()> tearDown_;
};

} // namespace testsupport
