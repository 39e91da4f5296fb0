// The generated runtime tree: the tile set and every map load cleanly, and every map sprite
// names an image that exists.
#include "assets/Images.h"
#include "assets/Tileset.h"
#include "core/Framework.h"
#include "sim/Map.h"
#include "sim/ProgramState.h"
#include "support/Display.h"
#include "support/TestWindow.h"
#include "view/MapLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

TEST(GameTree, TileSetAndEveryMapLoadWithoutErrors)
{
    REQUIRE_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(kv::test::openBareWindow(64, 64, "game tree test"));
    testing::internal::CaptureStderr();
    // The default image and the images folder load before the maps, so sprites can find their
    // images. An imageIndex above 0 means a real image rather than the placeholder at 0.
    tvl::Images::createDefault();
    tvl::loadImagesFolder();
    ASSERT_TRUE(tvl::loadTileset("base\\Tiles\\Tileset.png"));
    int maps = 0;
    // Only .map files under base/Maps are loaded, and exactly five are expected.
    for (const auto& entry : std::filesystem::directory_iterator("base/Maps")) {
        if (entry.path().extension() != ".map")
            continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        EXPECT_TRUE(tvl::loadMap(name)) << tvl::program.loadedMap.mapError;
        EXPECT_GE(tvl::program.loadedMap.mapWidth, 64);
        EXPECT_FALSE(tvl::program.loadedMap.mapSprites.empty());
        for (const tvl::MapSprite& s : tvl::program.loadedMap.mapSprites)
            ASSERT_GT(s.imageIndex, 0);
        maps++;
    }
    // stderr covers the whole run, so any Error or Warning from the tile set, the images or any
    // map fails the test.
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(maps, 5);
    EXPECT_EQ(log.find("Error:"), std::string::npos) << log;
    EXPECT_EQ(log.find("Warning:"), std::string::npos) << log;
    // Unloads the map, resets the image tables and closes the window, so later tests start empty.
    tvl::unloadMap();
    tvl::resetImageTables();
    kv::renderWindow->close();
}
