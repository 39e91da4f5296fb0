#include "support/Display.h"

#include "assets/GameAssets.h"
#include "assets/Images.h"
#include "core/Framework.h"
#include "core/Settings.h"
#include "graphics/Textures.h"
#include "platform/FileSystem.h"
#include "support/PictureFile.h"
#include "support/Strings.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using testsupport::countOf;

void openWindow()
{
    // The path cache is cleared before each window opens, so paths looked up in an earlier test's
    // directory are not reused.
    kv::clearPathCache();
    ASSERT_NO_FATAL_FAILURE(kv::test::openTestWindow(640, 480));
}

class ImagesDisplay : public ::testing::Test {
protected:
    // The temporary directory is entered before the window opens and the tables are rebuilt. The
    // check for a single image guards every test's index arithmetic.
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        dir.enter();
        openWindow();
        tvl::Images::createDefault();
        ASSERT_EQ(tvl::imageCatalogue.imageCount, 1);
    }

    void writePicture(const std::string& relative, unsigned width, unsigned height,
                      const sf::Color& colour = sf::Color::Green)
    {
        testsupport::writePicture(dir, relative, width, height, colour);
    }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(ImagesDisplay, PlaceholderIsImageZeroAndAMissingFolderAddsNothing)
{
    // The placeholder is a 64 by 64 texture named (none) in both its name and file name. Its
    // sprite's origin sits at the centre (32, 32), and getImageNumber resolves (none) to 0.
    const tvl::ImageRecord& image = (*tvl::imageCatalogue.images)[0];
    const tvl::TextureRecord& texture = (*tvl::imageCatalogue.textures)[0];
    EXPECT_EQ(tvl::imageCatalogue.textureCount, 1);
    EXPECT_EQ(image.name.name, "(none)");
    EXPECT_EQ(image.fileName.name, "(none)");
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 64);
    EXPECT_EQ(image.sprite.getTexture(), &texture.texture);
    EXPECT_EQ(image.sprite.getOrigin(), sf::Vector2f(32, 32));
    ASSERT_EQ(texture.texture.getSize(), sf::Vector2u(64, 64));
    EXPECT_EQ(texture.texture.copyToImage().getPixel(63, 63), sf::Color(128, 10, 10, 255));
    EXPECT_EQ(tvl::getImageNumber("(none)", false), 0);

    testing::internal::CaptureStderr();
    EXPECT_EQ(tvl::loadImagesFolder(), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Loaded 0 image texture(s) from base\\images\\"), std::string::npos) << log;
    EXPECT_EQ(tvl::imageCatalogue.imageCount, 1);
    EXPECT_EQ(tvl::imageCatalogue.textureCount, 1);
    EXPECT_EQ(tvl::getImageNumber("Ship03.png", false), 0);

    // A second start empties the tables again.
    writePicture("base/images/A.png", 4, 4);
    ASSERT_EQ(tvl::loadImagesFolder(), 1);
    // Calling createDefault after a successful load drops A again. Both counts return to 1 and A
    // resolves to the placeholder.
    tvl::Images::createDefault();
    EXPECT_EQ(tvl::imageCatalogue.imageCount, 1);
    EXPECT_EQ(tvl::imageCatalogue.textureCount, 1);
    EXPECT_EQ(tvl::getImageNumber("A", false), 0);
}

TEST_F(ImagesDisplay, NamesMatchWithoutCaseOrExtension)
{
    writePicture("base/images/Ship03.png", 32, 32);
    writePicture("base/images/Sub/Rock.png", 8, 8);
    ASSERT_EQ(tvl::loadImagesFolder(), 2);
    const int ship = tvl::getImageNumber("Ship03.png", false);
    ASSERT_GT(ship, 0);
    // Lookups ignore case and extension, so ship03.bmp finds the PNG. findTextureFile matches full
    // paths the same way.
    for (const char* name : {"SHIP03.PNG", "Ship03", "ship03.bmp"})
        EXPECT_EQ(tvl::getImageNumber(name, false), ship) << name;
    EXPECT_EQ((*tvl::imageCatalogue.images)[ship].fileName.name, "Ship03.png");
    EXPECT_EQ(tvl::findTextureFile("BASE\\IMAGES\\ship03.tga"), (*tvl::imageCatalogue.images)[ship].textureIndex);

    // A picture in a sub-folder is named by its relative path.
    EXPECT_GT(tvl::getImageNumber("sub\\rock.png", false), 0);
    // Pictures in sub-folders are named by their path under base\images\, so the bare Rock.png
    // finds nothing and returns 0.
    EXPECT_EQ(tvl::getImageNumber("Rock.png", false), 0);

    // Nothing is logged when reporting is off, or for an empty name even with reporting on. A
    // missing name with reporting on logs exactly one error, naming the image without its
    // extension.
    testing::internal::CaptureStderr();
    EXPECT_EQ(tvl::getImageNumber("Nope.png", false), 0);
    EXPECT_EQ(tvl::getImageNumber("", true), 0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("Unable to find"), std::string::npos) << log;
    testing::internal::CaptureStderr();
    EXPECT_EQ(tvl::getImageNumber("Nope.png", true), 0);
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countOf(log, "Error: getImageNumber: Unable to find image Nope\n"), 1) << log;
}

TEST_F(ImagesDisplay, DefinitionFileCutsImagesFromOneTexture)
{
    writePicture("base/images/Trees.png", 64, 32);
    // Trees.ini asks for three images. Oak's rect has three parts, so Oak covers the whole 64 by
    // 32 picture. Pine takes the right half. image2 has no keys, so it gets the picture's own name
    // Trees.png and the whole picture.
    dir.write("base/images/Trees.ini", "[info]\nimagesCount=3\n"
                                       "[image0]\nimageName=Oak.png\nrect=0,0,32\nisTree=yes\n"
                                       "[image1]\nimageName=Pine.png\nrect= 32, 0, 32, 32\nrotateSpeed=30\n"
                                       "[image2]\n");
    writePicture("base/images/Marker.png", 16, 16);
    dir.write("base/images/Marker.ini", "[info]\nimagesCount=0\n");
    const int texturesBefore = tvl::imageCatalogue.textureCount;

    ASSERT_TRUE(tvl::Images::addTextureFile("base\\images\\Trees.png", "Trees.png"));
    ASSERT_EQ(tvl::imageCatalogue.imageCount, 4);
    const tvl::ImageRecord& oak = (*tvl::imageCatalogue.images)[tvl::getImageNumber("Oak", false)];
    const tvl::ImageRecord& pine = (*tvl::imageCatalogue.images)[tvl::getImageNumber("Pine", false)];
    const tvl::ImageRecord& third = (*tvl::imageCatalogue.images)[tvl::getImageNumber("Trees.png", false)];
    // Sheet images are appended in section order right after the placeholder, and all three share
    // the one new texture.
    EXPECT_EQ(&oak, &(*tvl::imageCatalogue.images)[1]);
    EXPECT_EQ(&pine, &(*tvl::imageCatalogue.images)[2]);
    EXPECT_EQ(&third, &(*tvl::imageCatalogue.images)[3]);
    for (const tvl::ImageRecord* image : {&oak, &pine, &third})
        EXPECT_EQ(image->textureIndex, texturesBefore);

    EXPECT_EQ(oak.sprite.getTextureRect(), sf::IntRect(0, 0, 64, 32));
    EXPECT_EQ(oak.width, 64);
    EXPECT_EQ(oak.height, 32);
    // The origin is half of each image's size: 64 by 32 gives (32, 16), and Pine's 32 by 32 gives
    // (16, 16).
    EXPECT_EQ(oak.sprite.getOrigin(), sf::Vector2f(32, 16));
    EXPECT_TRUE(oak.isTree);
    EXPECT_EQ(pine.sprite.getTextureRect(), sf::IntRect(32, 0, 32, 32));
    EXPECT_EQ(pine.sprite.getOrigin(), sf::Vector2f(16, 16));
    EXPECT_EQ(pine.width, 32);
    EXPECT_FLOAT_EQ(pine.rotateSpeed, 30.0f);
    EXPECT_FALSE(pine.isTree);
    EXPECT_EQ(pine.sprite.getTexture(), &(*tvl::imageCatalogue.textures)[texturesBefore].texture);

    // No image asked for: the texture is kept and the call succeeds.
    ASSERT_TRUE(tvl::Images::addTextureFile("base\\images\\Marker.png", "Marker.png"));
    EXPECT_EQ(tvl::imageCatalogue.imageCount, 4);
    EXPECT_EQ(tvl::imageCatalogue.textureCount, texturesBefore + 2);
    EXPECT_EQ(tvl::findTextureFile("base\\images\\Marker.png"), texturesBefore + 1);
    EXPECT_EQ(tvl::getImageNumber("Marker", false), 0);
}

TEST_F(ImagesDisplay, MaskBesideAPictureIsLoadedAndDefinitionFilesAreNoPictures)
{
    writePicture("base/images/car.png", 16, 16);
    writePicture("base/images/car_mask.png", 16, 16, sf::Color::White);
    writePicture("base/images/rock.png", 16, 16);
    dir.write("base/images/rock.ini", "[image0]\nisTree=1\n");
    dir.write("base/images/notes.txt", "not a picture");
    writePicture("base/images/Sub/tyre.PNG", 8, 8);
    testing::internal::CaptureStderr();
    // Four of the six files are pictures: car, car_mask, rock and Sub/tyre.PNG, whose extension
    // matches in any case. rock.ini and notes.txt are skipped, so with the placeholder there are 5
    // textures and 5 images.
    EXPECT_EQ(tvl::loadImagesFolder(), 4) << "pictures only, in any case";
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countOf(log, "Error"), 0) << log;

    const int carTexture = (*tvl::imageCatalogue.images)[tvl::getImageNumber("car", false)].textureIndex;
    const tvl::TextureRecord& car = (*tvl::imageCatalogue.textures)[carTexture];
    // car_mask.png beside car.png is loaded into car's texture record as its mask, smoothed like
    // the texture itself.
    EXPECT_TRUE(car.hasMask);
    EXPECT_EQ(car.mask.getSize(), sf::Vector2u(16, 16));
    EXPECT_TRUE(car.mask.isSmooth());
    EXPECT_TRUE(car.texture.isSmooth());
    // The mask is an ordinary picture of the folder too.
    EXPECT_GT(tvl::getImageNumber("car_mask", false), 0);
    const int rock = tvl::getImageNumber("rock", false);
    ASSERT_GT(rock, 0);
    // rock.ini is applied to rock.png, so its image is a tree. With no rock_mask picture, its
    // texture has no mask.
    EXPECT_TRUE((*tvl::imageCatalogue.images)[rock].isTree);
    EXPECT_FALSE((*tvl::imageCatalogue.textures)[(*tvl::imageCatalogue.images)[rock].textureIndex].hasMask);
    EXPECT_GT(tvl::getImageNumber("Sub\\tyre", false), 0);
    EXPECT_EQ(tvl::imageCatalogue.textureCount, 5);
    EXPECT_EQ(tvl::imageCatalogue.imageCount, 5);
}

TEST_F(ImagesDisplay, UnloadablePictureFreesItsSlotAgain)
{
    dir.write("base/images/broken.png", "not a picture");
    writePicture("base/images/good.png", 8, 8);
    testing::internal::CaptureStderr();
    // The failed load frees its slot. Both counts stay at 1, neither the name nor the path
    // resolves, and slot 1 holds no loadable texture. The next good picture then takes slot 1.
    EXPECT_FALSE(tvl::Images::addTextureFile("base\\images\\broken.png", "broken.png"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countOf(log, "Error: Error Loading image from base\\images\\broken.png\n"), 1) << log;
    EXPECT_EQ(tvl::imageCatalogue.textureCount, 1);
    EXPECT_EQ(tvl::imageCatalogue.imageCount, 1);
    EXPECT_EQ(tvl::findTextureFile("base\\images\\broken.png"), 0);
    EXPECT_EQ(tvl::getImageNumber("broken", false), 0);
    EXPECT_FALSE(tvl::loadImageTexture(1));
    EXPECT_FALSE(tvl::loadImageTexture(-1));

    ASSERT_TRUE(tvl::Images::addTextureFile("base\\images\\good.png", "good.png"));
    EXPECT_EQ(tvl::findTextureFile("base\\images\\good.png"), 1);
    EXPECT_EQ((*tvl::imageCatalogue.textures)[1].path.name, "base\\images\\good.png");
}

TEST_F(ImagesDisplay, TablesStopAtTheirCapacity)
{
    // A sheet asking for more images than fit fills the table and says so once.
    writePicture("base/images/Many.png", 4, 4);
    // A sheet asking for 3000 images fills the image table up to maxImages. The call still returns
    // true and logs the limit once.
    dir.write("base/images/Many.ini", "[info]\nimagesCount=3000\n");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(tvl::Images::addTextureFile("base\\images\\Many.png", "Many.png"));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tvl::imageCatalogue.imageCount, tvl::maxImages);
    EXPECT_EQ(countOf(log, "Error: Images::addTextureFile: Cannot load more than 2048 images\n"), 1) << log;

    writePicture("base/images/Other.png", 4, 4);
    testing::internal::CaptureStderr();
    // With the image table full, the next picture is refused with the same limit message. Its
    // texture is not kept, so the texture count stays at the placeholder plus Many.
    EXPECT_FALSE(tvl::Images::addTextureFile("base\\images\\Other.png", "Other.png"));
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countOf(log, "Images::addTextureFile: Cannot load more than 2048 images"), 1) << log;
    EXPECT_EQ(tvl::imageCatalogue.textureCount, 2);

    // The texture table has its own limit, even where pictures make no image.
    tvl::Images::createDefault();
    tvl::imageCatalogue.textureCount = tvl::maxTextures;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(tvl::Images::addTextureFile("base\\images\\Other.png", "Other.png"));
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countOf(log, "Images::addTextureFile: Cannot load more than 2048 textures"), 1) << log;
    EXPECT_EQ(tvl::imageCatalogue.textureCount, tvl::maxTextures);
    EXPECT_EQ(tvl::imageCatalogue.imageCount, 1);
}

TEST_F(ImagesDisplay, FolderScanStopsWhenTheImageTableIsFull)
{
    writePicture("base/images/A.png", 4, 4);
    // A.ini's 2046 images plus the placeholder leave room for one more, which B fills. The
    // expectations hold with A read before B, and B before C and D.
    dir.write("base/images/A.ini", "[info]\nimagesCount=2046\n");
    for (const char* name : {"B.png", "C.png", "D.png"})
        writePicture(std::string("base/images/") + name, 4, 4);
    testing::internal::CaptureStderr();
    // Once the table is full the scan stops and reports 2 loaded, so C never gets a texture. It
    // logs its own limit message once, without the addTextureFile prefix, and addTextureFile's
    // message never appears.
    EXPECT_EQ(tvl::loadImagesFolder(), 2);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tvl::imageCatalogue.imageCount, tvl::maxImages);
    EXPECT_EQ(countOf(log, "Cannot load more than 2048 images"), 1) << log;
    EXPECT_EQ(countOf(log, "Error: Cannot load more than 2048 images\n"), 1) << log;
    EXPECT_NE(log.find("Loaded 2 image texture(s) from base\\images\\"), std::string::npos) << log;
    EXPECT_GT(tvl::getImageNumber("B", false), 0);
    EXPECT_EQ(tvl::findTextureFile("base\\images\\C.png"), 0);
}

// Start-up's load waits for the menu's first advance, makes its textures later, and runs once.
TEST_F(ImagesDisplay, DeferredStartUpLoadRunsOnceAtTheFirstAdvanceOrFinish)
{
    writePicture("base/images/Ship03.png", 6, 4, sf::Color::Blue);
    kv::clearPathCache();
    struct Case {
        const char* name;
        void (*first)();
    };
    for (const Case& c : {Case{"advance", tvl::advanceGameAssets}, Case{"finish", tvl::finishGameAssets}}) {
        SCOPED_TRACE(c.name);
        tvl::Images::createDefault();
        testing::internal::CaptureStderr();
        // Finishing before anything is deferred does nothing. After deferGameAssets the folder
        // stays unread until the first advance or finish.
        tvl::finishGameAssets(); // nothing is due yet
        tvl::deferGameAssets();
        EXPECT_EQ(tvl::imageCatalogue.imageCount, 1) << "loaded before the first advance";
        c.first();
        // The later finish and advance must not repeat the load, so the summary line appears once
        // per case.
        tvl::finishGameAssets();
        tvl::advanceGameAssets();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countOf(log, "Loaded 1 image texture(s) from base\\images\\"), 1) << log;
        const int ship = tvl::getImageNumber("Ship03", false);
        ASSERT_GT(ship, 0);
        // No texture upload is left pending, and the sprite's texture has the picture's 6 by 4
        // size and blue pixels.
        EXPECT_FALSE(kv::TextureUploads::pending());
        const sf::Texture* texture = (*tvl::imageCatalogue.images)[static_cast<size_t>(ship)].sprite.getTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getSize(), sf::Vector2u(6, 4));
        EXPECT_EQ(texture->copyToImage().getPixel(5, 3), sf::Color::Blue);
    }
}

TEST(ImagesGameTree, EveryGeneratedPictureLoadsWithoutErrors)
{
    REQUIRE_DISPLAY();
    // This test runs from the game's own directory, and every picture there must load without an
    // Error or SFML message.
    ASSERT_EQ(chdir(TVL_GAME_DIR), 0);
    openWindow();
    testing::internal::CaptureStderr();
    tvl::Images::createDefault();
    const int added = tvl::loadImagesFolder();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countOf(log, "Error"), 0) << log;
    EXPECT_EQ(countOf(log, "SFML"), 0) << log;
    // Each picture adds one texture, so the number loaded equals the texture count less the
    // placeholder.
    EXPECT_EQ(added, tvl::imageCatalogue.textureCount - 1);

    for (const char* name : {"Ship03.png", "Ship03_mask.png", "Token.png", "EnergyPulse.png", "DronePulse.png",
                             "Missile.png", "Sheep.png", "Nitro.png", "Bomb.png", "EMP.png", "TimeWarp.png",
                             "Gun.png", "Drone.png"})
        EXPECT_GT(tvl::getImageNumber(name, false), 0) << name;
    const tvl::ImageRecord& ship = (*tvl::imageCatalogue.images)[tvl::getImageNumber("Ship03.png", false)];
    EXPECT_TRUE((*tvl::imageCatalogue.textures)[ship.textureIndex].hasMask);
    const tvl::ImageRecord& sheep = (*tvl::imageCatalogue.images)[tvl::getImageNumber("Sheep.png", false)];
    // Sheep is expected to turn randomly at a turn speed of 45.
    EXPECT_TRUE(sheep.randomTurn);
    EXPECT_FLOAT_EQ(sheep.turnSpeed, 45.0f);
}
