// The events heard through OpenAL Soft's null driver (ALSOFT_DRIVERS=null): a sound the server
// told is found by its name's hash, as the rules' own are played by their number.
#include "audio/Audio.h"
#include "core/Hash.h"
#include "core/Settings.h"
#include "view/EventSounds.h"

#include "support/AudioFixtures.h"
#include "support/SimFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace {

class EventSoundsTest : public testing::Test {
protected:
    testsupport::TempDir dir;
    // A copy taken as the fixture is built, put back in TearDown so nothing a test changes in the
    // settings reaches the next test.
    kv::FrameworkSettings saved = kv::settings;
    // Stays -1 unless SetUp finds the sound, which the test asserts first.
    SoundNumber beep = -1;

    void SetUp() override
    {
        gametest::resetSimState();
        dir.enter();
        // dir.enter() made the temporary directory current, so addSound finds the file by its bare
        // name.
        dir.write("beep.wav", testsupport::makeSineWav(4000, 8000));
        // The table is emptied before beep is added, so its number does not depend on what an
        // earlier test left behind.
        kv::Audio::soundTable.clear();
        kv::Audio::addSound("beep.wav", "beep");
        beep = kv::Audio::getSoundNumber("beep", false);
        kv::Audio::init();
    }
    void TearDown() override
    {
        kv::Audio::stopAll();
        kv::Audio::shutdown();
        // Cleared as well as shut down, so the next SetUp's init starts from the same state as
        // this one did.
        kv::Audio::audioReady = false;
        kv::Audio::soundTable.clear();
        kv::settings = saved;
        gametest::endSimState();
    }
};

TEST_F(EventSoundsTest, TheRulesSoundsByNumberAndTheServersByTheirNamesHash)
{
    ASSERT_GE(beep, 0);
    GameEvent rules;
    rules.type = GameEventType::Sound;
    rules.sound = beep;
    rules.voice = "rules";
    GameEvent told;
    told.type = GameEventType::ServerSound;
    // The server's event carries no number, only the hash of the name; playEventSounds has to map
    // it back to beep.
    told.soundName = kv::hashName("beep");
    told.voice = "told";
    told.pitch = 2.0f;
    playEventSounds({rules, told});

    for (const char* voice : {"rules", "told"}) {
        SCOPED_TRACE(voice);
        const int found = kv::Audio::findVoiceByName(voice);
        ASSERT_GE(found, 0);
        EXPECT_EQ(kv::Audio::voices[found].number, beep);
    }
    // The pitch the server gave must reach the sound playing in that voice.
    EXPECT_EQ(kv::Audio::voices[kv::Audio::findVoiceByName("told")].sound->getPitch(), 2.0f);
}

} // namespace
