// Voices through OpenAL Soft's null driver (ALSOFT_DRIVERS=null).
#include "audio/Audio.h"
#include "core/Input.h"
#include "core/Settings.h"

#include "support/AudioFixtures.h"
#include "support/TempDir.h"

#include <SFML/Audio/Listener.hpp>
#include <SFML/System/Sleep.hpp>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kv;
using namespace kv::Audio;

namespace {

// Refers to the input state's focus flag itself, so tests can switch focus and the fade in
// pollSound sees it.
bool& focus = kv::input.focus;

// The settings copy is taken when the fixture is built and put back in TearDown. SetUp fills the
// table before init, so beep is ready when a test starts.
struct Voices : testing::Test {
    testsupport::TempDir dir;
    FrameworkSettings saved = settings;
    SoundNumber beep = -1;

    void SetUp() override
    {
        dir.enter();
        dir.write("beep.wav", testsupport::makeSineWav(4000, 8000));
        focus = true;
        // Sound volume 80 scales each request's own volume: 0.5 gives 40, and the default gives
        // 80. Global volume 90 becomes the listener volume.
        settings.soundVolume = 80;
        settings.globalVolume = 90;
        settings.muteInactiveWindow = true;
        soundTable.clear();
        addSound("beep.wav", "beep");
        beep = getSoundNumber("beep", false);
        init();
    }
    void TearDown() override
    {
        stopAll();
        shutdown();
        audioReady = false;
        InputHooks::reset();
        settings = saved;
    }

    // A voice that holds no sound object counts as not playing.
    static bool playing(const Voice& voice)
    {
        return voice.sound && voice.sound->getStatus() == sf::Sound::Playing;
    }
    static int playingCount()
    {
        int n = 0;
        for (const Voice& voice : voices)
            n += playing(voice);
        return n;
    }
};

} // namespace

TEST_F(Voices, InitLeavesEveryVoiceFree)
{
    ASSERT_EQ(voices.size(), static_cast<size_t>(kVoiceCount));
    for (const Voice& voice : voices) {
        EXPECT_EQ(voice.number, kFreeVoice);
        EXPECT_TRUE(voice.name.empty());
        EXPECT_EQ(voice.refreshCounter, 0);
    }
    EXPECT_TRUE(audioReady);
    EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 90.0f);
}

TEST_F(Voices, PlacementPositionalAndRelative)
{
    // A positional request places the sound in world coordinates with the settings' attenuation
    // and its own minimum distance; its volume is 0.5 × 80 = 40.
    ASSERT_TRUE(playSound(beep, {10, 20}, {.minDistance = 5.0f, .positional = true, .volume = 0.5f, .pitch = 1.25f}));
    const sf::Sound& a = *voices[0].sound;
    EXPECT_FALSE(a.getLoop());
    EXPECT_FALSE(a.isRelativeToListener());
    EXPECT_EQ(a.getPosition(), sf::Vector3f(10, 20, 0));
    EXPECT_FLOAT_EQ(a.getAttenuation(), settings.soundAttenuation);
    EXPECT_FLOAT_EQ(a.getMinDistance(), 5.0f);
    EXPECT_NEAR(a.getVolume(), 40.0f, 0.01f);
    EXPECT_NEAR(a.getPitch(), 1.25f, 0.001f);
    EXPECT_EQ(voices[0].number, static_cast<uint32_t>(beep));

    // A request that is not positional sits on the listener at the origin, with no attenuation, a
    // minimum distance of 0 and the full 80.
    ASSERT_TRUE(playSound(beep, {10, 20}, {.loop = true}));
    const sf::Sound& b = *voices[1].sound;
    EXPECT_TRUE(b.getLoop());
    EXPECT_TRUE(b.isRelativeToListener());
    EXPECT_EQ(b.getPosition(), sf::Vector3f(0, 0, 0));
    EXPECT_FLOAT_EQ(b.getAttenuation(), 0.0f);
    EXPECT_FLOAT_EQ(b.getMinDistance(), 0.0f);
    EXPECT_NEAR(b.getVolume(), 80.0f, 0.01f);

    // Left unset, the minimum distance of a positional sound is 1.
    ASSERT_TRUE(playSound(beep, {1, 2}, {.positional = true}));
    EXPECT_FLOAT_EQ(voices[2].sound->getMinDistance(), 1.0f);

    // Silent requests succeed without taking a voice.
    EXPECT_TRUE(playSound(beep, {0, 0}, {.volume = 0.0f}));
    // The silent request took no voice, so the next free voice, index 3, still has no sound
    // object.
    EXPECT_EQ(voices[3].sound, nullptr);

    // The poll follows the volume setting (a looped voice: one that ended would be gone).
    ASSERT_TRUE(playSound(beep, {10, 20}, {.loop = true, .voiceName = "half", .volume = 0.5f}));
    // The poll applies the new volume setting to voices already playing: 0.5 × 50 = 25.
    settings.soundVolume = 50;
    pollSound();
    const int half = findVoiceByName("half");
    ASSERT_GE(half, 0);
    EXPECT_NEAR(voices[half].sound->getVolume(), 25.0f, 0.01f);
}

TEST_F(Voices, NamedLoopLivesWhileRenewedAndStopsAfterTheFourthPoll)
{
    // Each frame renews the same named loop, which keeps one voice and moves it to that frame's
    // position, ending at x = 9.
    for (int frame = 0; frame < 10; frame++) {
        ASSERT_TRUE(playSound(beep, {float(frame), 0}, {.loop = true, .voiceName = "engine", .positional = true}));
        pollSound();
    }
    EXPECT_EQ(playingCount(), 1);
    const int index = findVoiceByName("engine");
    ASSERT_EQ(index, 0);
    EXPECT_EQ(voices[0].sound->getPosition().x, 9.0f);
    // Name lookup is case-sensitive.
    EXPECT_EQ(findVoiceByName("Engine"), -1);

    // The last frame's poll was the first without a renewal.
    for (int poll = 2; poll <= 3; poll++) {
        pollSound();
        EXPECT_TRUE(playing(voices[0])) << poll;
    }
    // The fourth poll without a renewal stops the voice and frees it: no sound object, the free
    // number and no name.
    pollSound();
    EXPECT_EQ(voices[0].sound, nullptr);
    EXPECT_EQ(voices[0].number, kFreeVoice);
    EXPECT_TRUE(voices[0].name.empty());
    EXPECT_EQ(findVoiceByName("engine"), -1);
}

TEST_F(Voices, AtMostTheDevicesSourcesLessTheMusicsThenRefused)
{
    // The null driver gives 255 mono and 1 stereo source; the music streams keep two.
    ASSERT_EQ(deviceSourceCount(), 256);
    // 256 sources minus the two kept for music streams leaves 254 for voices.
    const int limit = voiceSourceLimit();
    ASSERT_EQ(limit, 254);
    for (int i = 0; i < limit; i++)
        ASSERT_TRUE(playSound(beep, {0, 0}, {.loop = true})) << i;
    EXPECT_EQ(playingCount(), limit);
    EXPECT_FALSE(playSound(beep, {0, 0}, {.loop = true}));
    // The refused request did not take the next voice either.
    EXPECT_EQ(voices[limit].sound, nullptr);
    EXPECT_EQ(playingCount(), limit);

    // A voice that stops is taken again.
    voices[17].sound->stop();
    // Voice 17 stopped, so it is idle and is reused; the playing count stays at the limit.
    ASSERT_TRUE(playSound(beep, {0, 0}));
    EXPECT_EQ(playingCount(), limit);
    EXPECT_TRUE(playing(voices[17]));
}

TEST_F(Voices, AFloodOfShotsGivesItsSourcesBack)
{
    dir.write("tune.mod", testsupport::tinyMod());
    dir.write("tune.wav", testsupport::makeSineWav(8000, 8000));
    // Long enough to ring through the flood however slowly it is made.
    dir.write("shot.wav", testsupport::makeSineWav(16000, 8000));
    addSound("shot.wav", "shot");
    const SoundNumber shot = getSoundNumber("shot", false);
    const testsupport::SfmlErrors errors;

    // Shots 40 px from the listener, far more than there are voices: those past the limit are
    // refused, and the music still changes while every voice rings.
    int accepted = 0;
    for (int i = 0; i < 2000; i++)
        accepted += playSound(shot, {40, 0}, {.positional = true});
    // Exactly the limit is accepted out of 2000 requests.
    EXPECT_EQ(accepted, voiceSourceLimit());
    for (const char* music : {"tune.mod", "tune.wav", "tune.mod"}) {
        ASSERT_TRUE(playMusic(music)) << music;
        EXPECT_EQ(musicStatus(), sf::SoundSource::Playing) << music;
    }

    // Once they have rung, no voice holds a source.
    for (int polls = 0; polls < 30000 && std::any_of(voices.begin(), voices.end(), playing); polls++) {
        sf::sleep(sf::milliseconds(1));
        pollSound();
    }
    // The loop ends as soon as no voice plays, which can come before the poll that releases the
    // last finished voices; this poll releases them.
    pollSound();
    EXPECT_EQ(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.sound || v.number != kFreeVoice; }), 0);

    // Every later sound and the music play as before: a second flood, then one more.
    for (int round = 0; round < 2; round++) {
        for (int i = 0; i < voiceSourceLimit(); i++)
            ASSERT_TRUE(playSound(beep, {40, 0}, {.positional = true})) << round << " " << i;
        // Restarting music between rounds checks that the streams still get their sources after a
        // full flood.
        stopMusic();
        ASSERT_TRUE(playMusic("tune.wav"));
        // Stopping every voice by hand leaves the next round only idle voices to reuse.
        for (Voice& voice : voices) {
            if (voice.sound)
                voice.sound->stop();
        }
    }
    ASSERT_TRUE(playSound(beep, {40, 0}, {.positional = true}));
    EXPECT_TRUE(std::any_of(voices.begin(), voices.end(), playing));
    EXPECT_EQ(errors.head(), "");
}

TEST_F(Voices, FocusFadeAndReturn)
{
    focus = false;
    int polls = 0;
    // Out of focus, with muting on, the listener volume falls on each poll, reaching 0 within 60.
    while (sf::Listener::getGlobalVolume() > 0.0f && polls < 100) {
        pollSound();
        polls++;
    }
    EXPECT_EQ(sf::Listener::getGlobalVolume(), 0.0f);
    EXPECT_LE(polls, 60);

    focus = true;
    // In focus, each poll eases the volume a tenth of the remaining gap, so 200 polls bring it
    // within 0.1 of 90.
    for (int i = 0; i < 200; i++)
        pollSound();
    EXPECT_NEAR(sf::Listener::getGlobalVolume(), 90.0f, 0.1f);

    // With muting off, losing focus leaves the volume where it is.
    settings.muteInactiveWindow = false;
    focus = false;
    pollSound();
    EXPECT_NEAR(sf::Listener::getGlobalVolume(), 90.0f, 0.1f);
}

TEST_F(Voices, VariantsThatFailArePassedOverAndBuffersStayAttached)
{
    addSound("gone1.wav", "mixed");
    addSound("beep.wav", "mixed");
    addSound("gone2.wav", "mixed");
    addSound("gone3.wav", "silent");
    const SoundNumber mixed = getSoundNumber("mixed", false);
    // Whichever variant is chosen, the missing ones are dropped and the voice ends up with
    // beep.wav's buffer.
    ASSERT_TRUE(playSound(mixed, {0, 0}, {.loop = true}));
    // Whatever was picked first, the voice plays the one variant that loads.
    const std::vector<SoundVariant>& variants = soundTable[mixed].variants;
    const auto good = std::find_if(variants.begin(), variants.end(),
                                   [](const SoundVariant& v) { return v.path == "beep.wav"; });
    ASSERT_NE(good, variants.end());
    ASSERT_TRUE(good->loaded);
    const sf::SoundBuffer* buffer = good->buffer.get();
    EXPECT_EQ(voices[0].sound->getBuffer(), buffer);
    for (const SoundVariant& v : variants)
        EXPECT_TRUE(!v.loaded || v.path == "beep.wav");

    // A sound whose only variant is missing cannot play and is left with no variants.
    EXPECT_FALSE(playSound(getSoundNumber("silent", false), {0, 0}));
    EXPECT_TRUE(soundTable[getSoundNumber("silent", false)].variants.empty());

    // Growing the table moves records, never the buffers playing sounds use.
    for (int i = 0; i < 200; i++)
        addSound("beep.wav", "filler" + std::to_string(i));
    EXPECT_TRUE(playing(voices[0]));
    EXPECT_EQ(voices[0].sound->getBuffer(), buffer);
}

TEST_F(Voices, ShutdownStopsVoicesAndEmptiesTheTable)
{
    ASSERT_TRUE(playSound(beep, {0, 0}, {.loop = true, .voiceName = "loop"}));
    // Shutdown stops the voice, frees its slot and empties the table, so even beep is no longer
    // found.
    shutdown();
    EXPECT_EQ(playingCount(), 0);
    EXPECT_EQ(voices[0].number, kFreeVoice);
    EXPECT_TRUE(soundTable.empty());
    EXPECT_EQ(getSoundNumber("beep", false), -1);
}
