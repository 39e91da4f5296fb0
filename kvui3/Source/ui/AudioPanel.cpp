/*
 * Runs the audio panel once per frame: a form with sound and music volume bars, a row of transport
 * buttons and a small display of the music's time and state. update builds the panel on demand,
 * draws every widget, acts on the buttons clicked this frame, copies the bars' values into the
 * settings and redraws the display into an off-screen texture that is then drawn on the UI layer.
 * All of it lives in one lazily made Panel object, which timeLine and stateLine read. Loading a
 * music file and confirming the defaults go through hooks; without a confirm hook the Defaults
 * button never changes anything.
 */
#include "ui/AudioPanel.h"

#include "audio/Audio.h"
#include "core/Framework.h"
#include "core/Input.h"
#include "core/Keyboard.h"
#include "core/LazyObject.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/Theme.h"
#include "core/Time.h"
#include "graphics/RenderLayers.h"
#include "graphics/Text.h"
#include "graphics/Textures.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Scrollbar.h"
#include "ui/SimpleWidgets.h"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cstdio>

namespace kv::AudioPanel {

// Called when Load Music File is clicked; while null the button does nothing, and its result is
// ignored.
bool (*loadMusicFileHook)() = nullptr;
// Asked before the defaults are applied; only an answer of 1 applies them.
int (*confirmHook)(const std::string& text) = nullptr;

namespace {

// The panel is centred in the window's view; the bars and the display are 20 units in from its
// left edge.
constexpr float panelWidth = 630, panelHeight = 470;
constexpr float displayWidth = 590;

// The order sets each button's slot in the transport row (up to loadButton) and indexes
// buttonSpecs and Panel::buttons; buttonCount must stay last.
enum ButtonIndex { playButton, backButton, forwardButton, pauseButton, stopButton, loadButton, defaultsButton, doneButton, buttonCount };

struct ButtonSpec {
    const char* caption;
    int icon;
    uint32_t key;
};
// One entry per ButtonIndex, in the same order; key is the keyboard shortcut handed to
// Button::create.
constexpr ButtonSpec buttonSpecs[buttonCount] = {
    {"Play/Restart", 110, sf::Keyboard::Space}, {"Skip Backward", 121, sf::Keyboard::Left},
    {"Skip Forward", 95, sf::Keyboard::Right},  {"Pause/Resume", 108, sf::Keyboard::P},
    {"Stop", 149, sf::Keyboard::S},             {"Load Music File", 72, sf::Keyboard::F3},
    {"Defaults", 128, sf::Keyboard::D},         {"Done", 175, sf::Keyboard::Enter},
};

struct Panel {
    bool built = false;
    Form form;
    GroupBox soundGroup, musicGroup;
    Scrollbar soundBar, musicBar;
    uint32_t soundValue = 0, musicValue = 0; // the bars' values, mirrored into the settings
    Button buttons[buttonCount];
    sf::RenderTexture display;
    sf::Sprite displaySprite;
    sfText timeText, stateText;
    std::string timeLine, stateLine; // what the texts show
};

// Panel::built is separate from the LazyObject's own state: the object can exist while build found
// no open window, and update then tries again next frame.
LazyObject<Panel> panel;

void makeGroup(GroupBox& group, const std::string& caption, sf::Vector2f position, sf::Vector2f size)
{
    group.caption.create(position, theme.clButtonText, caption, *standardFont, componentTextSize);
    group.setBounds(position, size);
    group.setAlpha(255);
}

// Volumes outside 0..100 are clamped: 130 gives 100, -5 gives 0.
uint32_t volumeValue(int volume)
{
    return static_cast<uint32_t>(std::clamp(volume, 0, 100));
}

// The value is reloaded from the setting before the bar updates, so changes made elsewhere (such
// as the defaults) show on the bar; a setting outside 0..100 is written back clamped.
void followBar(Scrollbar& bar, uint32_t& value, int& setting)
{
    value = volumeValue(setting);
    bar.update();
    bar.draw();
    setting = static_cast<int>(value);
}

// Sets text and its string only when the line changed, so an unchanged display allocates nothing.
void showLine(sfText& text, std::string& shown, const char* line, sf::Color colour)
{
    // Only the string is guarded; the colour is set on every call.
    if (shown != line) {
        shown = line;
        text.setString(shown);
    }
    text.setFillColor(colour);
}

// Builds both lines each frame. A stopped stream shows noTimeText; otherwise minutes and seconds,
// so an offset of 125 s gives "2:05". A very long music name is cut to fit the 320-byte line.
void drawDisplay(Panel& p)
{
    const sf::SoundStream& music = Audio::currentMusic();
    const sf::SoundSource::Status status = music.getStatus();
    char line[320];
    if (status == sf::SoundSource::Stopped) {
        std::snprintf(line, sizeof line, "%s %s", noTimeText, Audio::currentMusicName.c_str());
    } else {
        const int seconds = static_cast<int>(music.getPlayingOffset().asSeconds());
        std::snprintf(line, sizeof line, "%d:%02d %s", seconds / 60, seconds % 60, Audio::currentMusicName.c_str());
    }
    showLine(p.timeText, p.timeLine, line, sf::Color::Green);

    if (status == sf::SoundSource::Paused) {
        // Blinks: the word shows only on the animation frames where getAnimationFrame(2) gives 1.
        showLine(p.stateText, p.stateLine, getAnimationFrame(2) == 1 ? "Paused" : "", sf::Color::Red);
    } else if (status == sf::SoundSource::Playing) {
        // The precision takes as many dots from the seven-dot string as the frame number, never
        // more than seven.
        std::snprintf(line, sizeof line, "Playing%.*s", getAnimationFrame(8), ".......");
        showLine(p.stateText, p.stateLine, line, sf::Color::White);
    } else {
        showLine(p.stateText, p.stateLine, noMusicText, sf::Color(128, 128, 128));
    }

    // display() must run before the sprite draws, or the texture's contents are not final.
    p.display.clear(sf::Color::Black);
    p.display.draw(p.timeText);
    p.display.draw(p.stateText);
    p.display.display();
    drawOnUILayer(p.displaySprite);
}

} // namespace

// Without an open window this returns with built still false.
void build()
{
    if (!renderWindow.isBuilt() || !renderWindow->isOpen())
        return;
    Panel& p = *panel;
    const sf::Vector2f view = renderWindow->getView().getSize();
    // For a 1280 by 720 view the panel's corner lands at (325, 125).
    const float left = (view.x - panelWidth) / 2, top = (view.y - panelHeight) / 2;

    p.form.create({left, top}, {panelWidth, panelHeight}, "Audio Panel");
    makeGroup(p.soundGroup, "Sound Effects", {left, top + 30}, {panelWidth, 120});
    makeGroup(p.musicGroup, "Music", {left, top + 140}, {panelWidth, 260});
    p.soundValue = volumeValue(settings.soundVolume);
    p.musicValue = volumeValue(settings.musicVolume);
    p.soundBar.create("Sound Volume", {left + 20, top + 70}, {displayWidth, 24}, 100, false, 32, &p.soundValue,
                      noPageSize);
    p.musicBar.create("Music Volume", {left + 20, top + 180}, {displayWidth, 24}, 100, false, 32, &p.musicValue,
                      noPageSize);

    const float ls24 = mediumFont->getLineSpacing(24), ls18 = standardFont->getLineSpacing(componentTextSize);
    // The texture is made again only when its size changes; its height holds one line at size 24,
    // one at componentTextSize and 4 units more.
    if (p.display.getSize() != sf::Vector2u(static_cast<unsigned>(displayWidth), static_cast<unsigned>(ls24 + ls18 + 4)))
        p.display.create(static_cast<unsigned>(displayWidth), static_cast<unsigned>(ls24 + ls18 + 4));
    // Resetting the texture rect makes the sprite cover a texture whose size changed.
    p.displaySprite.setTexture(p.display.getTexture(), true);
    p.displaySprite.setPosition(left + 20, top + 240);
    p.timeText.setFont(*mediumFont);
    p.timeText.setCharacterSize(24);
    p.timeText.setPosition(2, 2);
    p.stateText.setFont(*standardFont);
    p.stateText.setCharacterSize(componentTextSize);
    p.stateText.setPosition(2, 2 + ls24);
    // Emptied so that showLine sets both strings afresh after a rebuild.
    p.timeLine.clear();
    p.stateLine.clear();

    // The transport row sits inside the Music group's frame (drawn half a line within its bounds).
    const GroupBox::Frame& music = p.musicGroup.frame;
    for (int i = 0; i < buttonCount; ++i) {
        const ButtonSpec& spec = buttonSpecs[i];
        const sfSprite icon(Icons::getIcon(spec.icon));
        // Buttons past loadButton share its slot here and are moved below; for i = 2 the x is
        // music.left + 72.
        const sf::Vector2f at(music.left + 4 + 34.0f * static_cast<float>(std::min(i, int(loadButton))), music.bottom - 32 - 4);
        p.buttons[i].create(spec.caption, &icon, at, spec.key, "", false);
    }
    // Done and Defaults are ten digits wide plus 32, and 42 high, placed side by side at the
    // panel's bottom left.
    const sf::Vector2f textButton(digitsWidth(*standardFont, componentTextSize, 10) + 32, 42);
    Button& done = p.buttons[doneButton];
    Button& defaults = p.buttons[defaultsButton];
    done.setSize(textButton);
    defaults.setSize(textButton);
    done.setPosition({left + 5, top + panelHeight - 5 - textButton.y});
    defaults.setPosition({left + 5 + textButton.x + 5, top + panelHeight - 5 - textButton.y});
    p.built = true;
}

sf::FloatRect area()
{
    if (!panel.isBuilt())
        return {};
    Form& form = panel->form;
    return {form.getPosition(), form.getSize()};
}

void resetButtons()
{
    if (!panel.isBuilt())
        return;
    for (Button& button : panel->buttons) {
        button.clicked = false;
        button.hovered = false;
    }
}

void playOrRestart()
{
    sf::SoundStream& music = Audio::currentMusic();
    // A stream never opened has no channels: playing it only makes SFML complain.
    if (music.getChannelCount() == 0)
        return;
    // Stopping rewinds, so playing starts from the beginning; a paused stream is resumed where it
    // was.
    if (music.getStatus() != sf::SoundSource::Paused)
        music.stop();
    music.play();
}

void skip(float seconds)
{
    sf::SoundStream& music = Audio::currentMusic();
    if (music.getChannelCount() == 0)
        return;
    // The offset never goes below zero: at 3 s, skipping back 10 s gives 0.
    float offset = std::max(0.0f, music.getPlayingOffset().asSeconds() + seconds);
    // Modules play endlessly and have no length to keep within.
    if (const auto* track = dynamic_cast<const sf::Music*>(&music))
        offset = std::min(offset, track->getDuration().asSeconds());
    music.setPlayingOffset(sf::seconds(offset));
}

void pauseOrResume()
{
    sf::SoundStream& music = Audio::currentMusic();
    if (music.getStatus() == sf::SoundSource::Playing)
        music.pause();
    else if (music.getStatus() == sf::SoundSource::Paused)
        music.play();
}

void stop()
{
    Audio::stopMusic();
}

void askDefaults()
{
    if (!confirmHook || confirmHook(defaultsQuestion) != 1)
        return;
    settings.globalVolume = 100;
    settings.soundVolume = defaultSoundVolume;
    settings.musicVolume = defaultMusicVolume;
}

// True tells the caller to close the panel: when there is no audio (after a warning), when it
// could not be built, when Done was clicked, or on Escape or F5 while the window has focus.
// Defaults are applied after the bars have copied their values, so the bars show them from the
// next frame on.
bool update()
{
    if (!Audio::audioReady) {
        printWarning(noAudioText);
        return true;
    }
    if (!panel.isBuilt() || !panel->built)
        build();
    Panel& p = *panel;
    if (!p.built)
        return true;

    p.form.update();
    p.form.draw();
    p.soundGroup.draw();
    p.musicGroup.draw();
    for (Button& button : p.buttons) {
        button.update();
        button.draw();
    }
    if (p.buttons[playButton].clicked)
        playOrRestart();
    if (p.buttons[backButton].clicked)
        skip(-skipSeconds);
    if (p.buttons[forwardButton].clicked)
        skip(skipSeconds);
    if (p.buttons[pauseButton].clicked)
        pauseOrResume();
    if (p.buttons[stopButton].clicked)
        stop();
    if (p.buttons[loadButton].clicked && loadMusicFileHook)
        loadMusicFileHook();

    followBar(p.soundBar, p.soundValue, settings.soundVolume);
    followBar(p.musicBar, p.musicValue, settings.musicVolume);
    drawDisplay(p);

    if (p.buttons[doneButton].clicked)
        return true;
    if (p.buttons[defaultsButton].clicked)
        askDefaults();
    return input.focus && (Keyboard::keyPressed(sf::Keyboard::Escape, true) || Keyboard::keyPressed(sf::Keyboard::F5, true));
}

const std::string& timeLine()
{
    return panel->timeLine;
}

const std::string& stateLine()
{
    return panel->stateLine;
}

} // namespace kv::AudioPanel
