// The Audio Panel in a real window over OpenAL Soft's null driver, worked through the
// framework's input: keys, clicks and a drag.
#include "audio/Audio.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "core/Scene.h"
#include "core/Settings.h"
#include "core/Theme.h"
#include "dialogs/AudioPanelModal.h"
#include "support/AudioFixtures.h"
#include "support/Display.h"

#include "support/UiTestSupport.h"
#include "support/DialogScript.h"

#include <SFML/Audio/SoundStream.hpp>
#include <SFML/System/Err.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kv;
using test::DialogScript;

namespace {

namespace fs = std::filesystem;

// Centres a 630 by 470 panel in a 1024 by 768 view, so its top left is at (197, 149); the click
// and drag points below are offsets from it.
constexpr float panelLeft = (1024 - 630) / 2, panelTop = (768 - 470) / 2;

// The Audio service's current music stream, which the tests read and move directly while the panel
// is open.
sf::SoundStream& music()
{
    return Audio::currentMusic();
}
float offset()
{
    return music().getPlayingOffset().asSeconds();
}

// A window, the audio service, and a 10 s WAV in a scratch folder.
class AudioPanelDisplay : public ::testing::Test {
protected:
    // Clears the zero-dt flag last so a test can check that the panel set it again on closing. The
    // WAV is 80000 samples at 8000 Hz, which is 10 s. The folder name carries the process id so
    // that concurrent runs each get their own folder.
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(test::openWidgetWindow());
        Keyboard::buildKeyNames();
        ASSERT_TRUE(Audio::init());
        // Whatever an earlier test left playing (a game's music) is not this panel's.
        Audio::stopMusic();
        folder = fs::temp_directory_path() / ("audiopanel" + std::to_string(::getpid()));
        fs::create_directories(folder);
        wav = (folder / "ten.wav").string();
        std::ofstream(wav, std::ios::binary) << testsupport::makeSineWav(80000, 8000);
        clearPathCache();
        AudioPanel::build();
        SceneManager::zeroDtNextFrame = false;
    }
    // Restores the settings copied when the fixture was constructed, before SetUp or any test
    // changed them, then removes the scratch folder before closing the window.
    void TearDown() override
    {
        Audio::stopAll();
        Audio::shutdown();
        settings = saved;
        InputHooks::reset();
        fs::remove_all(folder);
        test::closeTestWindow();
    }
    // Plays the WAV, at seconds in, paused there so the offset holds still.
    void playAt(float seconds)
    {
        // Opens the file as the current music, so the panel sees a loaded track rather than the
        // no-music state.
        ASSERT_TRUE(Audio::playMusic(wav, 0));
        music().pause();
        music().setPlayingOffset(sf::seconds(seconds));
    }

    test::FakeInput fake;
    // Copied at construction, so it holds the settings as they were before the test.
    FrameworkSettings saved = settings;
    fs::path folder;
    std::string wav;
};

TEST_F(AudioPanelDisplay, WithoutMusicTheDisplayAsksForAFileAndPlayDoesNothing)
{
    DialogScript script;
    script.press(4, sf::Keyboard::Space);
    script.press(10, sf::Keyboard::Escape);
    // The stream buffer goes back to sf::err right after the modal returns, so later SFML errors
    // are not swallowed.
    std::ostringstream sfmlErrors;
    std::streambuf* const errors = sf::err().rdbuf(sfmlErrors.rdbuf());
    AudioPanel::showModal();
    sf::err().rdbuf(errors);
    EXPECT_EQ(sfmlErrors.str(), "") << "Play on a stream never opened";
    // Only the time line's first four characters are compared with the no-time text.
    EXPECT_EQ(AudioPanel::timeLine().substr(0, 4), AudioPanel::noTimeText);
    EXPECT_EQ(AudioPanel::stateLine(), AudioPanel::noMusicText);
    EXPECT_EQ(music().getStatus(), sf::SoundSource::Stopped);
    EXPECT_TRUE(SceneManager::zeroDtNextFrame);
}

TEST_F(AudioPanelDisplay, TransportKeysSkipPauseResumeAndStop)
{
    ASSERT_NO_FATAL_FAILURE(playAt(3));
    float afterBack = -1, afterForward = -1, afterClamp = -1, afterResume = -1;
    sf::SoundSource::Status afterPause = sf::SoundSource::Stopped, afterTwice = sf::SoundSource::Stopped;
    DialogScript script;
    // From 3 s, Left lands near 0 and Right then lands near 5, so a skip moves about 5 s and stops
    // at the start. Right from 8 would reach 13, past the 10 s track.
    script.press(4, sf::Keyboard::Left);
    script.at(8, [&](DialogScript&) { afterBack = offset(); });
    script.press(10, sf::Keyboard::Right);
    script.at(14, [&](DialogScript&) {
        afterForward = offset();
        music().setPlayingOffset(sf::seconds(8));
    });
    script.press(16, sf::Keyboard::Right);
    script.at(20, [&](DialogScript&) {
        afterClamp = offset();
        music().play();
    });
    script.press(22, sf::Keyboard::P);
    script.at(26, [&](DialogScript&) {
        afterPause = music().getStatus();
        music().setPlayingOffset(sf::seconds(4));
    });
    // The offset is moved to 4 s while paused, so a resume at 3.9 s or later shows that Space
    // continued from there rather than restarting.
    script.press(28, sf::Keyboard::Space); // while paused: resumes where it was
    script.at(32, [&](DialogScript&) { afterResume = offset(); });
    // Two P presses pause and then resume, leaving the track playing.
    script.press(34, sf::Keyboard::P);
    script.press(38, sf::Keyboard::P);
    script.at(42, [&](DialogScript&) { afterTwice = music().getStatus(); });
    script.press(44, sf::Keyboard::S);
    script.press(50, sf::Keyboard::F5);
    AudioPanel::showModal();

    EXPECT_NEAR(afterBack, 0, 0.3);
    EXPECT_NEAR(afterForward, 5, 0.3);
    EXPECT_LE(afterClamp, 10.0f) << "skipped past the end"; // at the end the looping track may wrap to 0
    EXPECT_EQ(afterPause, sf::SoundSource::Paused);
    EXPECT_GE(afterResume, 3.9f);
    EXPECT_EQ(afterTwice, sf::SoundSource::Playing);
    EXPECT_EQ(music().getStatus(), sf::SoundSource::Stopped);
    EXPECT_EQ(Audio::currentMusicPath, "");
    EXPECT_EQ(Audio::currentMusicName, "");
    EXPECT_EQ(AudioPanel::stateLine(), AudioPanel::noMusicText);
}

TEST_F(AudioPanelDisplay, DefaultsAskFirst)
{
    // The settings start away from the defaults so that both answers can be told apart: No leaves
    // the sound volume at 11, while Yes sets it to 90, the music volume to 18 and the global
    // volume to 100.
    defaultSoundVolume = 90;
    defaultMusicVolume = 18;
    settings.globalVolume = 40;
    settings.soundVolume = 11;
    settings.musicVolume = 12;
    int soundAfterNo = -1;
    DialogScript script;
    script.press(4, sf::Keyboard::D);
    script.press(14, sf::Keyboard::Escape); // No
    script.at(20, [&](DialogScript&) { soundAfterNo = settings.soundVolume; });
    script.press(22, sf::Keyboard::D);
    script.press(32, sf::Keyboard::Enter); // Yes
    script.press(40, sf::Keyboard::Escape);
    AudioPanel::showModal();

    EXPECT_EQ(soundAfterNo, 11);
    EXPECT_EQ(settings.globalVolume, 100);
    EXPECT_EQ(settings.soundVolume, 90);
    EXPECT_EQ(settings.musicVolume, 18);
}

TEST_F(AudioPanelDisplay, DraggingTheSoundBarChangesTheVolumeLive)
{
    settings.soundVolume = 80;
    // The grab point is the dragger's centre at 80 % of the track: x = 217 + 16 + 558 * 0.8 = 679,
    // and y = 231.
    const float track = 590, dragger = 32, barX = panelLeft + 20, barY = panelTop + 70 + 12;
    const sf::Vector2i grab(static_cast<int>(barX + dragger / 2 + (track - dragger) * 0.8f), static_cast<int>(barY));
    int whileOpen = -1;
    DialogScript script;
    script.at(4, [&](DialogScript& s) {
        // The pointer and button state are set, and the press is also queued as an event, so both
        // the sampled input and the event stream see the press.
        test::FakeInput::pointer = grab;
        test::FakeInput::buttons = {sf::Mouse::Left};
        s.queueButton(sf::Event::MouseButtonPressed, grab);
    });
    for (uint32_t t = 5; t <= 10; ++t)
        script.at(t, [=](DialogScript&) { test::FakeInput::pointer.x = grab.x - static_cast<int>(t - 4) * 60; });
    script.at(12, [&](DialogScript& s) {
        test::FakeInput::buttons.clear();
        // The release event carries the pointer's last position, where the drag ended.
        s.queueButton(sf::Event::MouseButtonReleased, test::FakeInput::pointer);
    });
    script.at(14, [&](DialogScript&) { whileOpen = settings.soundVolume; });
    script.press(16, sf::Keyboard::Escape);
    AudioPanel::showModal();

    EXPECT_GE(whileOpen, 0);
    EXPECT_LE(whileOpen, 20) << "the drag moved the bar from 80 towards 0";
}

TEST_F(AudioPanelDisplay, LoadMusicFileCancelKeepsTheMusicAndOkPlaysTheChoice)
{
    // The file dialog opens on this name. No music was playing, so a Cancel leaves the current
    // path empty.
    settings.musicLoadPath = wav;
    std::string pathAfterCancel = "(unset)";
    DialogScript script;
    script.press(4, sf::Keyboard::F3);
    script.press(14, sf::Keyboard::Escape); // Cancel in the file dialog
    script.at(20, [&](DialogScript&) { pathAfterCancel = Audio::currentMusicPath; });
    script.press(22, sf::Keyboard::F3);
    script.press(32, sf::Keyboard::Enter); // Ok on the name it opened with
    script.press(40, sf::Keyboard::Escape);
    AudioPanel::showModal();

    EXPECT_EQ(pathAfterCancel, "");
    EXPECT_EQ(music().getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(Audio::currentMusicName, "ten.wav");
    EXPECT_EQ(settings.musicLoadPath, Audio::currentMusicPath);
    // Compared as full paths, because the stored music path need not be spelled the way the test's
    // path is.
    EXPECT_EQ(getFullPath(Audio::currentMusicPath), getFullPath(wav));
}

TEST_F(AudioPanelDisplay, ClickingPlayStartsTheMusicAndDoneCloses)
{
    ASSERT_NO_FATAL_FAILURE(playAt(2));
    // Stopping the stream leaves a track loaded but not playing, unlike the no-music test, so Play
    // has something to start. The Play click lands at (227, 509) and the Done click at (227, 594).
    music().stop();
    // The transport row's first button, and Done at the form's bottom left.
    const sf::Vector2i play(static_cast<int>(panelLeft + 30), static_cast<int>(panelTop + 140 + 260 - 40));
    const sf::Vector2i done(static_cast<int>(panelLeft + 30), static_cast<int>(panelTop + 470 - 25));
    sf::SoundSource::Status afterPlay = sf::SoundSource::Stopped;
    DialogScript script;
    script.click(4, play);
    script.at(10, [&](DialogScript&) { afterPlay = music().getStatus(); });
    script.click(12, done);
    AudioPanel::showModal();

    EXPECT_EQ(afterPlay, sf::SoundSource::Playing);
    EXPECT_TRUE(SceneManager::zeroDtNextFrame);
}

// Without an audio device the panel says so instead of vanishing: from the menu in a message
// box that waits for its OK, in a game (the panel's own frame step) as a warning line.
TEST_F(AudioPanelDisplay, WithoutAudioItTellsThePlayerSo)
{
    // The destructor restores audioReady even when an assertion ends the test early.
    struct AudioDown {
        AudioDown() { Audio::audioReady = false; }
        ~AudioDown() { Audio::audioReady = true; }
    } down;
    uint32_t answeredAt = 0;
    DialogScript script;
    // Answering at tick 5 or later shows that the message box stayed open and waited for its OK.
    script.at(5, [&](DialogScript& s) {
        answeredAt = s.tick();
        s.pressNow(sf::Keyboard::Enter);
    });
    testing::internal::CaptureStderr();
    AudioPanel::showModal();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(std::string("Message: ") + AudioPanel::noAudioText), std::string::npos) << log;
    EXPECT_GE(answeredAt, 5u) << "closed before the player read it";
    EXPECT_TRUE(SceneManager::zeroDtNextFrame);

    // The list is cleared first so that back() is the panel's own line, and cleared again
    // afterwards so later tests do not see it.
    messageList.clear();
    EXPECT_TRUE(AudioPanel::update());
    ASSERT_FALSE(messageList.empty());
    EXPECT_EQ(messageList.back().text, AudioPanel::noAudioText);
    EXPECT_EQ(messageList.back().colour, theme.clMessageWarning);
    messageList.clear();
}

} // namespace
