#include "core/Keyboard.h"

#include "core/FrameUpdate.h"
#include "core/Input.h"
#include "core/Messages.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <deque>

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
std::vector<KeyName> keyNames;

namespace {
// Keys waited out while still held; their auto-repeat presses are dropped.
std::vector<uint32_t> heldAfterWait;
// Keys whose release event came while they were sampled down.
std::vector<uint32_t> releasedWhileHeld;

struct Keystroke {
    uint32_t key;  // noKey: a character typed without a press of its own
    char text;     // the character the press typed; 0 for none
    bool repeat;   // the key was down already: X11 auto-repeat
};
std::deque<Keystroke> queued;
// Pressed by the events and not released since; released by them since their last press.
std::bitset<101> downByEvents, upByEvents;
// When each key's press (not a repeat) was taken from the window's events.
std::array<std::chrono::steady_clock::time_point, 101> pressedAt;
// X repeats a held key after its auto-repeat delay, 0.66 s unless set otherwise and hardly ever
// below 0.25 s: a key let go sooner than that after its press was not repeating.
constexpr std::chrono::milliseconds quickestRepeat(250);
// What the last key event was: a TextEntered belongs to the press just before it.
enum class LastKeyEvent { other, queuedPress, droppedPress } lastKeyEvent = LastKeyEvent::other;
// The tick that handed out its keystroke, or was spent.
uint32_t handedOutTick = 0;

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

bool waitedOut(uint32_t code)
{
    return std::find(heldAfterWait.begin(), heldAfterWait.end(), code) != heldAfterWait.end();
}

// A repeat of the key already waits: X repeats a held key 25 to 33 times a second, faster than
// the ticks hand keystrokes out, and a queue that grew with it would hold back every later key.
bool repeatWaits(uint32_t code)
{
    return std::any_of(queued.begin(), queued.end(),
                       [code](const Keystroke& stroke) { return stroke.key == code && stroke.repeat; });
}

bool queueFull()
{
    if (queued.size() < maxPressedKeys)
        return false;
    printError("Keyboard::addPressedKey: Too many pressed keycodes.");
    return true;
}

void handOut(const Keystroke& stroke)
{
    if (stroke.key != noKey)
        pressedKeys.push_back(stroke.key);
    // The grave accent types nothing: it is the console's key, once more.
    if (stroke.text == '`')
        pressedKeys.push_back(sf::Keyboard::Tilde);
    else if (stroke.text != 0)
        typedText += stroke.text;
}

// The key is held now: its presses are dropped until its release, the repeats already queued too.
// Not a key whose release came already: what the sample holds is its next press, still queued.
void waitOut(uint32_t code)
{
    if (code < upByEvents.size() && upByEvents.test(code))
        return;
    if (!waitedOut(code))
        heldAfterWait.push_back(code);
    std::erase_if(queued, [code](const Keystroke& stroke) { return stroke.key == code && stroke.repeat; });
}
} // namespace

void addPressedKey(uint32_t code)
{
    if (code == noKey) {
        lastKeyEvent = LastKeyEvent::other; // what it types comes alone
        return;
    }
    const bool repeat = code < downByEvents.size() && downByEvents.test(code);
    if (code < downByEvents.size()) {
        downByEvents.set(code);
        upByEvents.reset(code);
        if (!repeat)
            pressedAt[code] = std::chrono::steady_clock::now();
    }
    // Only the key's release event ends its wait-out: a repeat press queued before the release
    // is handled after the key is already up, so the live state cannot tell it from a new press.
    if (waitedOut(code) || (repeat && repeatWaits(code)) || queueFull()) {
        lastKeyEvent = LastKeyEvent::droppedPress;
        return;
    }
    queued.push_back({code, 0, repeat});
    lastKeyEvent = LastKeyEvent::queuedPress;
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
    if (before == LastKeyEvent::queuedPress && !queued.empty() && typesText(queued.back().key)) {
        queued.back().text = static_cast<char>(unicode);
        return;
    }
    if (!queueFull())
        queued.push_back(grave ? Keystroke{sf::Keyboard::Tilde, 0, false} : Keystroke{noKey, static_cast<char>(unicode), false});
}

void takeTickInput()
{
    if (!pollerTicked || handedOutTick == pollerTickCount)
        return;
    handedOutTick = pollerTickCount;
    while (!queued.empty() && isModifier(queued.front().key)) {
        handOut(queued.front());
        queued.pop_front();
    }
    if (queued.empty())
        return;
    if (queued.front().key != noKey) {
        handOut(queued.front());
        queued.pop_front();
        return;
    }
    while (!queued.empty() && queued.front().key == noKey) {
        handOut(queued.front());
        queued.pop_front();
    }
}

void spendTick()
{
    pressedKeys.clear();
    typedText.clear();
    handedOutTick = pollerTickCount;
}

void waitOutHeldKeys()
{
    // No window takes a repeat from before it opened, of a key let go just now either.
    std::erase_if(queued, [](const Keystroke& stroke) { return stroke.repeat; });
    for (uint32_t code = 0; code < downByEvents.size(); ++code)
        if (input.held(static_cast<int>(code)))
            waitOut(code);
}

void reset()
{
    pressedKeys.clear();
    typedText.clear();
    queued.clear();
    heldAfterWait.clear();
    releasedWhileHeld.clear();
    downByEvents.reset();
    upByEvents.reset();
    lastKeyEvent = LastKeyEvent::other;
}

bool releaseIsReal(uint32_t code)
{
    if (!input.held(static_cast<int>(code)))
        return true;
    // Down in the sample, and pressed just now: a quick second press of it, already down.
    return code < downByEvents.size() && downByEvents.test(code) &&
           std::chrono::steady_clock::now() - pressedAt[code] < quickestRepeat;
}

void keyReleased(uint32_t code)
{
    std::erase(heldAfterWait, code);
    std::erase(releasedWhileHeld, code);
    if (code < downByEvents.size()) {
        downByEvents.reset(code);
        upByEvents.set(code);
    }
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

static bool takeKey(uint32_t key, bool consume)
{
    auto it = std::find(pressedKeys.begin(), pressedKeys.end(), key);
    if (it == pressedKeys.end())
        return false;
    if (consume)
        pressedKeys.erase(it);
    return true;
}

bool keyPressed(int key, bool consume)
{
    takeTickInput();
    if (key < 0 || !input.focus)
        return false;
    if (key == ctrlZ || key == ctrlY) {
        if (!input.keyDown(sf::Keyboard::LControl))
            return false;
        return takeKey(key == ctrlZ ? sf::Keyboard::Z : sf::Keyboard::Y, consume);
    }
    return takeKey(static_cast<uint32_t>(key), consume);
}

void waitForKeyRelease(int key)
{
    // While the key is held, every press that arrives is X11 auto-repeat: drop those from the
    // wait's first pump on, until the release event (which may still be queued when we return).
    if (input.held(key))
        waitOut(static_cast<uint32_t>(key));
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
