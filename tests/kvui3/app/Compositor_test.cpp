#include "app/Compositor.h"
#include "core/Framework.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <vector>

using namespace kv;

namespace {

std::tm at(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(Screenshot, NameTakesTheFirstFreeForm)
{
    const std::tm time = at(2026, 3, 7, 9, 5, 1);
    const std::string base = "screenshot_20260307_090501";
    struct Case {
        int taken; // the plain name and then this many suffixes are taken (-1: none)
        std::string expected;
    } cases[] = {
        {-1, base + ".png"},
        {0, base + "_01.png"},
        {3, base + "_04.png"},
        {120, base + "_121.png"},
        {9999, ""},
    };
    for (const Case& c : cases) {
        std::set<std::string> taken;
        if (c.taken >= 0)
            taken.insert(base + ".png");
        for (int i = 1; i <= c.taken; ++i) {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "_%02d.png", i);
            taken.insert(base + suffix);
        }
        int asked = 0;
        auto exists = [&](const std::string& name) {
            ++asked;
            return taken.count(name) > 0;
        };
        EXPECT_EQ(chooseScreenshotName(time, exists), c.expected) << c.taken;
        EXPECT_LE(asked, 10000);
    }
}

TEST(Fps, ShownRateIsTheLastWholeSecond)
{
    FpsCounter counter;
    // 50 frames in the first second, then 20 in the next.
    for (int i = 1; i <= 50; ++i)
        counter.countFrame(i / 50.0);
    EXPECT_EQ(counter.shownRate, 50u);
    for (int i = 1; i < 20; ++i)
        counter.countFrame(1.0 + i / 20.0);
    EXPECT_EQ(counter.shownRate, 50u); // the second is not complete yet
    counter.countFrame(2.001);
    EXPECT_EQ(counter.shownRate, 20u);
    EXPECT_EQ(counter.count, 0u);
}

// The frame-rate box (100 x 30 with its background, 10 in from the edges) on a 640 x 480 view
// takes the first corner, in the order bottom right, bottom left, top right, top left, that no
// covered rectangle touches; the bottom ones stand above a footer bar; with every corner
// covered it stays at the bottom right.
TEST(Fps, TheBoxTakesTheFirstCornerNothingCovers)
{
    const sf::FloatRect bottomRight(530, 440, 100, 30), bottomLeft(10, 440, 100, 30), topRight(530, 10, 100, 30),
        topLeft(10, 10, 100, 30);
    struct Case {
        const char* name;
        std::vector<sf::FloatRect> covered;
        float footer;
        sf::FloatRect expected;
    } cases[] = {
        {"nothing covered", {}, 0, bottomRight},
        {"a dialog in the middle", {{100, 100, 440, 280}}, 0, bottomRight},
        {"a row of buttons along the bottom right", {{400, 430, 230, 40}}, 0, bottomLeft},
        {"an edit line along the whole bottom", {{10, 450, 620, 20}}, 0, topRight},
        {"all but the top left", {{10, 450, 620, 20}, {600, 0, 40, 60}}, 0, topLeft},
        {"every corner", {{0, 0, 640, 480}}, 0, bottomRight},
        {"touching an edge is covering", {{629.5f, 0, 10, 480}, {0, 469.5f, 640, 10}}, 0, topLeft},
        {"above the footer", {}, 64, {530, 376, 100, 30}},
        {"above the footer, its right end covered", {{500, 380, 140, 20}}, 64, {10, 376, 100, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fpsTextBox({640, 480}, 90, 20, c.footer, c.covered), c.expected) << c.name;
}

// The frame's covered list holds what it can and then widens its last entry to hold the rest,
// so nothing reported is lost and a frame never allocates; empty rectangles cover nothing.
TEST(CoveredAreas, PastItsCapacityTheLastEntryGrowsToHoldTheRest)
{
    clearCovered();
    reportCovered({5, 5, 0, 10});
    EXPECT_TRUE(coveredThisFrame().empty());
    for (int i = 0; i < 1000; ++i)
        reportCovered({float(i), float(2 * i), 1, 1});
    const std::span<const sf::FloatRect> covered = coveredThisFrame();
    ASSERT_FALSE(covered.empty());
    EXPECT_LT(covered.size(), 1000u);
    EXPECT_EQ(covered.front(), sf::FloatRect(0, 0, 1, 1));
    const sf::FloatRect& last = covered.back();
    EXPECT_TRUE(last.contains(999.5f, 1998.5f) && last.contains(float(covered.size() - 1) + 0.5f, 0.5f + 2 * float(covered.size() - 1)));
    clearCovered();
    EXPECT_TRUE(coveredThisFrame().empty());
}

} // namespace
