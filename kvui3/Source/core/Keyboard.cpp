#include "core/Keyboard.h"

#include "core/FrameUpdate.h"
#include "core/Framework.h"
#include "core/Input.h"
#include "core/Messages.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <array>
#include <bitset>
#include <deque>
#include <limits>

namespace kv {

void (*runWaitLoop)(const std::function<bool()>&, float) = nullptr;

namespace {
constexpr float releaseWaitSeconds = 0.5f;

void waitWhile(const std::function<bool()>& keepWaiting)
{
    if (runWaitLoop)
        runWaitLoop(keepWaiting, releaseWaitSeconds);
}
} // namespace

} // namespace kv

namespace kv::Keyboard {

std::vector<uint32_t> pressedKeys;
std::vector<uint32_t> repeatedKeys;
std::vector<KeyName> keyNames;

namespace {
// Keys waited out while still held; their presses are dropped until their release.
std::vector<uint32_t> heldAfterWait;
// Keys whose release event came while they were sampled down.
std::vector<uint32_t> releasedWhileHeld;

struct Keystroke {
    uint32_t key;        // noKey: a character typed without a press of its own
    char text;           // the character the press typed; 0 for none
    Modifiers modifiers; // held at the press
    bool repeat;         // our own auto-repeat of a held key
    uint32_t place = 0;  // where the window's other reader stood after its event (keysReadUpTo)
};
std::deque<Keystroke> queued;
// Pressed by the events and not released since; released by them since their last press.
std::bitset<101> downByEvents, upByEvents;
// When each key's press was taken from the window's events (programClockSeconds).
std::array<double, 101> pressedAt {};
// X repeats a held key after its auto-repeat delay, 0.66 s unless set otherwise and hardly ever
// below 0.25 s: a key let go sooner than that after its press was not repeating.
constexpr double quickestRepeat = 0.25;
// What the last key event was: a TextEntered belongs to the press just before it.
enum class LastKeyEvent { other, queuedPress, droppedPress } lastKeyEvent = LastKeyEvent::other;
// The tick that handed out its keystrokes, or was spent.
uint32_t handedOutTick = 0;
Modifiers handedOutModifiers;
// The last key event queued a keystroke or typed into one.
bool lastEventQueued = false;
// The last tick in which a text box with the focus asked for its input.
uint32_t typingTick = 0;
bool typing = false;

// The key that repeats while held: the last one pressed.
struct RepeatingKey {
    uint32_t key = noKey;
    char text = 0;
    double nextAt = 0;
} repeating;

bool isModifier(uint32_t key)
{
    switch (key) {
    case sf::Keyboard::LControl: case sf::Keyboard::LShift: case sf::Keyboard::LAlt: case sf::Keyboard::LSystem:
    case sf::Keyboard::RControl: case sf::Keyboard::RShift: case sf::Keyboard::RAlt: case sf::Keyboard::RSystem:
        return true;
    default:
        return false;
    }
}

// Letters, digits, punctuation, Space and the numeric pad's keys: those that type a character.
bool typesText(uint32_t key)
{
    using K = sf::Keyboard::Key;
    return key <= K::Num9 || (key >= K::LBracket && key <= K::Space) || (key >= K::Add && key <= K::Divide) ||
           (key >= K::Numpad0 && key <= K::Numpad9);
}

// A character typed with no Control, Alt or system key: it can only go into a text box, so a run
// of them is handed out together. The grave accent is the console's key, never text.
bool plainText(const Keystroke& stroke)
{
    return stroke.text != 0 && stroke.text != '`' && (stroke.key == noKey || typesText(stroke.key)) &&
           !stroke.modifiers.control && !stroke.modifiers.alt && !stroke.modifiers.system;
}

bool isShift(uint32_t key)
{
    return key == sf::Keyboard::LShift || key == sf::Keyboard::RShift;
}

bool waitedOut(uint32_t code)
{
    return std::find(heldAfterWait.begin(), heldAfterWait.end(), code) != heldAfterWait.end();
}

bool queueFull()
{
    if (queued.size() < maxQueuedKeystrokes)
        return false;
    printError("Keyboard::addPressedKey: Too many pressed keycodes.");
    return true;
}

Modifiers heldModifiers()
{
    using K = sf::Keyboard::Key;
    return {.control = input.held(K::LControl) || input.held(K::RControl),
            .leftControl = input.held(K::LControl),
            .alt = input.held(K::LAlt) || input.held(K::RAlt),
            .shift = input.held(K::LShift) || input.held(K::RShift),
            .system = input.held(K::LSystem) || input.held(K::RSystem)};
}

bool handedOutAlready(uint32_t key)
{
    return std::find(pressedKeys.begin(), pressedKeys.end(), key) != pressedKeys.end() ||
           std::find(repeatedKeys.begin(), repeatedKeys.end(), key) != repeatedKeys.end();
}

void handOut(const Keystroke& stroke)
{
    std::vector<uint32_t>& list = stroke.repeat ? repeatedKeys : pressedKeys;
    if (stroke.key != noKey)
        list.push_back(stroke.key);
    // The grave accent types nothing: it is the console's key, once more.
    if (stroke.text == '`')
        list.push_back(sf::Keyboard::Tilde);
    else if (plainText(stroke))
        typedText += stroke.text;
    if (!isModifier(stroke.key) || (pressedKeys.size() + repeatedKeys.size()) == 1)
        handedOutModifiers = stroke.modifiers;
}

// The key is held now: its presses are dropped until its release, and it does not repeat. A key
// waited for whose release came already is held again by a press still to be read: that press is
// the player's, unless a window opened since (sinceAnOpening).
void waitOut(uint32_t code, bool sinceAnOpening)
{
    if (!sinceAnOpening && code < upByEvents.size() && upByEvents.test(code))
        return;
    if (!waitedOut(code))
        heldAfterWait.push_back(code);
    std::erase_if(queued, [code](const Keystroke& stroke) { return stroke.key == code && stroke.repeat; });
    if (repeating.key == code)
        repeating = {};
}
} // namespace

bool addPressedKey(uint32_t code, Modifiers modifiers)
{
    if (code == noKey) {
        lastKeyEvent = LastKeyEvent::other; // what it types comes alone
        return false;
    }
    const bool known = code < downByEvents.size();
    const bool windowRepeat = known && downByEvents.test(code);
    if (known) {
        downByEvents.set(code);
        upByEvents.reset(code);
        if (!windowRepeat)
            pressedAt[code] = programClockSeconds();
    }
    // Only the key's release event ends its wait-out: a press queued before the release is
    // handled after the key is already up, so the live state cannot tell it from a new press.
    modifiers.leftControl = modifiers.control && code != sf::Keyboard::LControl &&
                            (downByEvents.test(sf::Keyboard::LControl) || input.held(sf::Keyboard::LControl));
    if (windowRepeat || waitedOut(code) || queueFull()) {
        lastKeyEvent = LastKeyEvent::droppedPress;
        return false;
    }
    queued.push_back({code, 0, modifiers, false});
    lastKeyEvent = LastKeyEvent::queuedPress;
    lastEventQueued = true;
    if (!isModifier(code))
        repeating = {code, 0, programClockSeconds() + repeatDelaySeconds};
    return true;
}

void addTypedCharacter(uint32_t unicode)
{
    const LastKeyEvent before = lastKeyEvent;
    lastKeyEvent = LastKeyEvent::other;
    if (before == LastKeyEvent::droppedPress)
        return;
    // Printable ASCII only: X11 sends 127 for Delete and control codes for Ctrl+letters.
    const bool grave = unicode == '`';
    if (!grave && (unicode < 32 || unicode >= 127))
        return;
    const char c = static_cast<char>(unicode);
    if (before == LastKeyEvent::queuedPress && !queued.empty() && typesText(queued.back().key)) {
        queued.back().text = c;
        if (repeating.key == queued.back().key)
            repeating.text = c;
        lastEventQueued = true;
        return;
    }
    if (!queueFull()) {
        queued.push_back(grave ? Keystroke{sf::Keyboard::Tilde, 0, {}, false} : Keystroke{noKey, c, {}, false});
        lastEventQueued = true;
    }
}

void queueRepeats()
{
    if (repeating.key == noKey)
        return;
    if (!input.held(static_cast<int>(repeating.key)) || waitedOut(repeating.key)) {
        repeating = {};
        return;
    }
    const double now = programClockSeconds();
    if (now < repeating.nextAt)
        return;
    // A slow frame gives one repeat, not a burst of them.
    repeating.nextAt = std::max(repeating.nextAt + repeatIntervalSeconds, now);
    const uint32_t key = repeating.key;
    const bool waiting = std::any_of(queued.begin(), queued.end(),
                                     [key](const Keystroke& stroke) { return stroke.key == key && stroke.repeat; });
    if (!waiting && queued.size() < maxQueuedKeystrokes)
        queued.push_back({key, repeating.text, heldModifiers(), true});
}

void takeTickInput()
{
    if (!pollerTicked || handedOutTick == pollerTickCount)
        return;
    handedOutTick = pollerTickCount;
    const auto readAlready = [](const Keystroke& stroke) { return !keysReadUpTo || stroke.place <= keysReadUpTo(); };
    if (queued.empty() || !readAlready(queued.front()))
        return;
    handedOutModifiers = {};
    while (!queued.empty() && isModifier(queued.front().key) && readAlready(queued.front())) {
        handOut(queued.front());
        queued.pop_front();
    }
    if (queued.empty() || !readAlready(queued.front()))
        return;
    const bool text = plainText(queued.front());
    handOut(queued.front());
    queued.pop_front();
    if (!text)
        return;
    // A run of typed characters goes out at once; Shift presses within it go along.
    const bool intoText = typing && pollerTickCount - typingTick <= 1;
    while (!queued.empty() && pressedKeys.size() + repeatedKeys.size() < maxPressedKeys) {
        const Keystroke& next = queued.front();
        if (!(plainText(next) || isShift(next.key)) || !readAlready(next) ||
            (!intoText && next.key != noKey && handedOutAlready(next.key)))
            break;
        handOut(next);
        queued.pop_front();
    }
}

Modifiers tickModifiers()
{
    takeTickInput();
    return handedOutModifiers;
}

uint32_t (*keysReadUpTo)() = nullptr;

void tagLastKeystroke(uint32_t place)
{
    if (lastEventQueued && !queued.empty())
        queued.back().place = place;
    lastEventQueued = false;
}

void dropQueuedPresses(int key, uint32_t place)
{
    std::erase_if(queued, [key, place](const Keystroke& stroke) {
        return stroke.key == static_cast<uint32_t>(key) && !stroke.repeat && stroke.place <= place;
    });
}

void typingIntoText()
{
    typing = true;
    typingTick = pollerTickCount;
}

void setTickModifiers(Modifiers modifiers)
{
    handedOutModifiers = modifiers;
}

void clearTick()
{
    pressedKeys.clear();
    repeatedKeys.clear();
    typedText.clear();
    handedOutModifiers = {};
}

void spendTick()
{
    clearTick();
    handedOutTick = pollerTickCount;
}

namespace {
void waitOutHeldKeys(bool sinceAnOpening)
{
    // The sample of this frame may be a frame old: a key pressed since is held through the change.
    sampleInput();
    for (uint32_t code = 0; code < downByEvents.size(); ++code)
        if (input.held(static_cast<int>(code)))
            waitOut(code, sinceAnOpening);
}
} // namespace

void windowOpens()
{
    spendTick();
    queued.clear();
    lastKeyEvent = LastKeyEvent::other;
    waitOutHeldKeys(true);
}

void windowCloses()
{
    spendTick();
    std::erase_if(queued, [](const Keystroke& stroke) { return stroke.repeat; });
    waitOutHeldKeys(false);
}

void reset()
{
    pressedKeys.clear();
    repeatedKeys.clear();
    typedText.clear();
    queued.clear();
    heldAfterWait.clear();
    releasedWhileHeld.clear();
    downByEvents.reset();
    upByEvents.reset();
    lastKeyEvent = LastKeyEvent::other;
    handedOutModifiers = {};
    repeating = {};
    typing = false;
    lastEventQueued = false;
}

bool releaseIsReal(uint32_t code)
{
    if (!input.held(static_cast<int>(code)))
        return true;
    // Down in the sample, and pressed just now: a quick second press of it, already down.
    return code < downByEvents.size() && downByEvents.test(code) &&
           programClockSeconds() - pressedAt[code] < quickestRepeat;
}

void keyReleased(uint32_t code)
{
    std::erase(heldAfterWait, code);
    std::erase(releasedWhileHeld, code);
    if (code < downByEvents.size()) {
        downByEvents.reset(code);
        upByEvents.set(code);
    }
    if (repeating.key == code)
        repeating = {};
    lastKeyEvent = LastKeyEvent::other;
}

void releaseWhileHeld(uint32_t code)
{
    // Also before the key's wait begins: a press and its release can come in one tick, ahead of
    // the wait that the press starts.
    if (std::find(releasedWhileHeld.begin(), releasedWhileHeld.end(), code) == releasedWhileHeld.end())
        releasedWhileHeld.push_back(code);
    lastKeyEvent = LastKeyEvent::other;
}

void settleReleases()
{
    // Every repeat press of a key comes before its release: none is left queued once it is up.
    std::erase_if(releasedWhileHeld, [](uint32_t code) {
        if (input.held(static_cast<int>(code)))
            return false;
        std::erase(heldAfterWait, code);
        if (code < downByEvents.size()) {
            downByEvents.reset(code);
            upByEvents.set(code);
        }
        return true;
    });
}

void forgetReleasedKeys()
{
    std::erase_if(heldAfterWait, [](uint32_t code) { return !input.held(static_cast<int>(code)); });
    // Released or pressed elsewhere: what we saw of them is over.
    downByEvents &= input.keys;
    upByEvents.reset();
}

static bool takeKey(std::vector<uint32_t>& list, uint32_t key, bool consume)
{
    auto it = std::find(list.begin(), list.end(), key);
    if (it == list.end())
        return false;
    if (consume)
        list.erase(it);
    return true;
}

bool keyPressed(int key, bool consume)
{
    takeTickInput();
    if (key < 0 || !input.focus)
        return false;
    if (key == ctrlZ || key == ctrlY) {
        if (!handedOutModifiers.leftControl)
            return false;
        return takeKey(pressedKeys, key == ctrlZ ? sf::Keyboard::Z : sf::Keyboard::Y, consume);
    }
    return takeKey(pressedKeys, static_cast<uint32_t>(key), consume);
}

bool keyPressedOrHeld(int key)
{
    if (keyPressed(key, true))
        return true;
    if (!input.keyDown(key))
        return false;
    dropQueuedPresses(key, std::numeric_limits<uint32_t>::max());
    return true;
}

bool keyPressedOrRepeated(int key, bool consume)
{
    if (keyPressed(key, consume))
        return true;
    return key >= 0 && input.focus && key != ctrlZ && key != ctrlY &&
           takeKey(repeatedKeys, static_cast<uint32_t>(key), consume);
}

void waitForKeyRelease(int key)
{
    // While the key is held, every press that arrives is X11 auto-repeat: drop those from the
    // wait's first pump on, until the release event (which may still be queued when we return).
    if (input.held(key))
        waitOut(static_cast<uint32_t>(key), false);
    waitWhile([key] { return input.keyDown(key); });
}

void buildKeyNames()
{
    static const char* const fixed[] = {
        "Escape", "left Control", "left Shift", "left Alt", "Left OS system", "Right Control",
        "Right Shift", "Right Alt", "Right OS system", "Menu", "[", "]", ";", ",", ".", "'", "/",
        "\\", "~", "=", "-", "Space", "Return", "Backspace", "Tab", "Page up", "Page down", "End",
        "Home", "Insert", "Delete", "+", "-", "*", "/", "Left arrow", "Right arrow", "Up arrow",
        "Down arrow"};
    keyNames.clear();
    auto add = [](const std::string& name) {
        keyNames.push_back({static_cast<uint32_t>(keyNames.size()), name});
    };
    for (char c = 'A'; c <= 'Z'; c++)
        add(std::string(1, c));
    for (char c = '0'; c <= '9'; c++)
        add(std::string(1, c));
    for (const char* name : fixed)
        add(name);
    for (int i = 0; i <= 9; i++)
        add("numpad " + std::to_string(i));
    for (int i = 1; i <= 15; i++)
        add("F" + std::to_string(i));
    add("Pause");
}

std::string getKeyName(uint32_t code)
{
    if (code == ctrlZ)
        return "Ctrl+Z";
    if (code == ctrlY)
        return "Ctrl+Y";
    for (const KeyName& k : keyNames)
        if (k.code == code)
            return k.name;
    return "";
}

} // namespace kv::Keyboard

namespace kv::Mouse {

uint8_t getButtons()
{
    return input.focus ? input.buttons : 0;
}

sf::Vector2i pointerInView()
{
    if (input.focus)
        mousePosition = input.pointer;
    const sf::Vector2f p = InputHooks::mapPixelToView(mousePosition);
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

bool isInRect(float left, float top, float right, float bottom)
{
    const sf::Vector2i p = pointerInView();
    const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    return left <= x && x <= right && top <= y && y <= bottom;
}

void waitForButtonRelease()
{
    leftButtonDown = false;
    leftClicked = false;
    waitWhile([] { return input.buttonDown(0); });
}

} // namespace kv::Mouse
