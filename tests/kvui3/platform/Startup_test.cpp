/*
 * Checks startup and platform helpers. changeToProgramFolderIfNeeded stays put where a BASE folder
 * exists, and otherwise moves to the folder of the running program and reports the move. The
 * window calls do nothing for a zero handle, utcNow agrees with the system clock, and
 * steadySeconds does not go backwards.
 */
#include "platform/Clock.h"
#include "platform/Startup.h"
#include "platform/WindowControl.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

TEST(Startup, StaysWhereABaseFolderIsAndElseMovesBesideTheProgram)
{
    testsupport::TempDir withBase;
    // The BASE folder only needs to exist with something in it for the current folder to count as
    // a game folder.
    withBase.write("BASE/x", "");
    withBase.enter();
    // false means no change of folder was made.
    EXPECT_FALSE(kv::changeToProgramFolderIfNeeded());
    EXPECT_EQ(fs::current_path(), withBase.path());

    testsupport::TempDir without;
    without.enter();
    EXPECT_TRUE(kv::changeToProgramFolderIfNeeded());
    // /proc/self/exe links to the running program, so its parent is the folder expected after the
    // move.
    EXPECT_EQ(fs::current_path(), fs::read_symlink("/proc/self/exe").parent_path());
}

TEST(WindowControl, NoHandleDoesNothing)
{
    EXPECT_FALSE(kv::minimiseWindow(0));
    EXPECT_FALSE(kv::windowIsMinimised(0));
}

TEST(Clock, UtcNowMatchesTheSystemClock)
{
    // time() reads the coarse clock, which may trail the one utcNow reads by a tick.
    const auto systemNow = [] { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); };
    // The system clock is read before and after utcNow; its fields, turned back into seconds with
    // timegm, must fall between the two readings.
    time_t before = systemNow();
    kv::UtcTime now = kv::utcNow();
    time_t after = systemNow();
    struct tm t {};
    t.tm_year = now.year - 1900;
    t.tm_mon = now.month - 1;
    t.tm_mday = now.day;
    t.tm_hour = now.hour;
    t.tm_min = now.minute;
    t.tm_sec = now.second;
    time_t stamp = timegm(&t);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    // Hundredths of a second run from 0 to 99.
    EXPECT_GE(now.hundredths, 0);
    EXPECT_LE(now.hundredths, 99);

    double a = kv::steadySeconds();
    // A second steady reading can never be smaller than the first.
    EXPECT_GE(kv::steadySeconds(), a);
}
