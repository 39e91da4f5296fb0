/*
 * Checks item display names and tvl::loadItemAssets. loadItemAssets looks each item's picture up
 * by name in the global image table and fills tvl::assetNumbers.itemImageNumbers and
 * tvl::program.itemUseSounds.
 */
#include "assets/GameAssets.h"
#include "assets/Images.h"
#include "assets/ItemAssets.h"
#include "core/Hash.h"
#include "sim/ProgramState.h"

#include <gtest/gtest.h>

TEST(Items, DisplayNames)
{
    const char* expected[] = {"Unknown Item", "Nitro", "Missile", "Bomb", "EMP",
                              "Time Warp",    "Gun",   "Drone",   "Unknown Item"};
    // Types -1 and 7 lie outside the known items, and both read Unknown Item.
    for (int type = -1; type <= 7; type++)
        EXPECT_EQ(tvl::itemName(tvl::ItemType(type)), expected[type + 1]) << type;
}

TEST(Items, MissingImageReportedOnceAndNoUseSoundForWeapons)
{
    tvl::resetImageTables();
    const char* present[] = {"Nitro", "Missile", "Bomb", "EMP", "TimeWarp", "Gun"};
    // The name index is seeded by hash, with no textures loaded. imageCount is set to 7 to match
    // the six seeded names plus the placeholder.
    tvl::imageCatalogue.imageIndexByName[kv::hashName("(none)")] = 0;
    for (int i = 0; i < 6; i++)
        tvl::imageCatalogue.imageIndexByName[kv::hashName(present[i])] = i + 1;
    tvl::imageCatalogue.imageCount = 7;

    testing::internal::CaptureStderr();
    tvl::loadItemAssets();
    std::string log = testing::internal::GetCapturedStderr();

    for (int i = 0; i < 6; i++)
        EXPECT_EQ(tvl::assetNumbers.itemImageNumbers[i], i + 1) << i;
    // Drone has no entry, so it gets 0 and is reported once. Missile and Gun have no use sound,
    // which reads as -1.
    EXPECT_EQ(tvl::assetNumbers.itemImageNumbers[tvl::Drone], 0);
    const std::string missing = "getImageNumber: Unable to find image Drone";
    std::size_t first = log.find(missing);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(missing, first + 1), std::string::npos) << log;
    EXPECT_EQ(tvl::program.itemUseSounds[tvl::Missile], -1);
    EXPECT_EQ(tvl::program.itemUseSounds[tvl::Gun], -1);
    // Resetting again keeps the seeded names out of later tests.
    tvl::resetImageTables();
}
