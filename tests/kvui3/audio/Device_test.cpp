// The service against the device OpenAL finds: one of few sources, and none at all. OpenAL
// reads its driver and settings once a process, so each runs in a fresh one.
#include "audio/Audio.h"
#include "core/Settings.h"

#include "support/AudioFixtures.h"
#include "support/FreshProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kv;
using namespace kv::Audio;

namespace {

// The null driver with sources = count.
void useSmallDevice(const testsupport::TempDir& dir, int count)
{
    dir.write("alsoft.conf", "[general]\nsources=" + std::to_string(count) + "\n");
    setenv("ALSOFT_CONF", (dir.path() / "alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
}

} // namespace

TEST(AudioDevice, AFloodOnAFewSourcesLeavesTheMusicItsOwn)
{
    testsupport::inFreshProcess([] {
        testsupport::TempDir dir;
        useSmallDevice(dir, 40);
        dir.enter();
        dir.write("beep.wav", testsupport::makeSineWav(8000, 8000));
        dir.write("tune.mod", testsupport::tinyMod());
        dir.write("tune.wav", testsupport::makeSineWav(8000, 8000));
        const testsupport::SfmlErrors errors;
        ASSERT_TRUE(init());
        ASSERT_EQ(deviceSourceCount(), 40);
        EXPECT_EQ(voiceSourceLimit(), 38);
        addSound("beep.wav", "beep");
        const SoundNumber beep = getSoundNumber("beep", true);

        int accepted = 0;
        for (int i = 0; i < 500; i++)
            accepted += playSound(beep, {40, 0}, {.loop = true});
        EXPECT_EQ(accepted, 38);
        for (const char* music : {"tune.wav", "tune.mod", "tune.wav"}) {
            ASSERT_TRUE(playMusic(music)) << music;
            EXPECT_EQ(musicStatus(), sf::SoundSource::Playing) << music;
        }

        // A voice that is stopped gives its source to the next sound.
        voices[5].sound->stop();
        EXPECT_TRUE(playSound(beep, {40, 0}));
        stopAll();
        shutdown();
        EXPECT_EQ(errors.head(), "");
    });
}

TEST(AudioDevice, WithoutOneTheServiceStaysDownAndNothingReachesOpenAL)
{
    testsupport::inFreshProcess([] {
        testsupport::TempDir dir;
        setenv("ALSOFT_DRIVERS", "nosuchdriver", 1);
        dir.enter();
        dir.write("beep.wav", testsupport::makeSineWav(8000, 8000));
        dir.write("tune.mod", testsupport::tinyMod());
        const testsupport::SfmlErrors errors;

        EXPECT_EQ(deviceSourceCount(), 0);
        EXPECT_FALSE(init());
        EXPECT_FALSE(audioReady);
        EXPECT_EQ(voiceSourceLimit(), 0);

        // What the menu, a game and the way out ask of the service.
        addSound("beep.wav", "beep");
        const SoundNumber beep = getSoundNumber("beep", true);
        ASSERT_GT(beep, 0);
        for (int frame = 0; frame < 10; frame++) {
            EXPECT_EQ(musicStatus(), sf::SoundSource::Stopped);
            EXPECT_FALSE(playMusic("tune.mod"));
            EXPECT_FALSE(loadSoundBuffers(beep, -1));
            EXPECT_FALSE(playSound(beep, {40, 0}, {.positional = true}));
            EXPECT_FALSE(playSound(beep, {0, 0}, {.loop = true, .voiceName = "ambience"}));
            pollSound();
        }
        stopMusic();
        EXPECT_FALSE(soundTable[beep].variants[0].loaded);
        stopAll();
        shutdown();
        EXPECT_EQ(errors.head(), "");
    });
}
