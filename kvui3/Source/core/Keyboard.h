#pragma once
// Keyboard input as a queue of keystrokes handed out a tick at a time into a per-tick list of
// pressed key codes (SFML key codes, 0..100), key names, and mouse helpers. Live state (focus,
// held keys and buttons) comes through core/Input.h.
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv {

// Runs a nested frame loop that pumps frames while keepWaiting() holds, for at most maxSeconds.
// The app layer sets it (app/NestedLoop.h); unset, the key and button waits return at once.
extern void (*runWaitLoop)(const std::function<bool()>& keepWaiting, float maxSeconds);

} // namespace kv

namespace kv::Keyboard {

constexpr std::size_t maxPressedKeys = 129;
constexpr uint32_t noKey = 0xFFFFFFFF;
constexpr int ctrlZ = 98; // F14 stands for Control+Z
constexpr int ctrlY = 99; // F15 stands for Control+Y

// The keystroke handed out in this tick (takeTickInput); typedText (core/FrameUpdate.h) holds
// its characters.
extern std::vector<uint32_t> pressedKeys;

// The window's key presses and the characters they type wait in a queue, in the order typed. A
// tick hands out one keystroke -- a key press with the character it typed (and the modifier
// presses before it), or a run of characters typed without presses of their own -- the first
// time the loop that runs the tick asks for its input. A key that moves the focus, answers a
// question or opens a window has taken effect before the next keystroke is handed out, so that
// keystroke goes to whatever has the focus then, and a loop that ends or opens leaves the queue
// to the loop that runs next.

// Queues a key press; -1 is ignored, and a 130th keystroke waiting is refused with a message.
// A key that was waited out is not added again until its release event (X11 auto-repeat), and
// a held key's repeat is dropped while another of its repeats still waits.
void addPressedKey(uint32_t code);
// Queues what a TextEntered event typed, as the character of the press just queued or alone:
// printable ASCII as text, the grave accent as the key Tilde (the console's), nothing else.
void addTypedCharacter(uint32_t unicode);
// Hands this tick's keystroke out into pressedKeys and typedText, once a tick and only in a
// frame that ticked. keyPressed calls it; so does every reader of the lists themselves.
void takeTickInput();
// A nested loop begins or ends: the lists are emptied and this tick hands out nothing more, so
// that no keystroke goes to a loop that will not look at it, nor twice.
void spendTick();
// Every key held now is waited out: its auto-repeat presses, queued or still to come, are
// dropped until its release; the queued repeats of keys let go already are dropped too. A
// window that opens does not take a key held from before it.
void waitOutHeldKeys();
// Forgets every key, queued, handed out or waited out: the state at start-up.
void reset();

// Whether a release event ends the key's press: the sample has it up, or it went down too short
// a time ago for X to be repeating it (the sample may hold a quick second press of it).
bool releaseIsReal(uint32_t code);
// A key went up: it counts again on its next press.
void keyReleased(uint32_t code);
// A release event came while the last sample had the key down: the release half of an X11
// auto-repeat pair, or a release that came after the sample. Which one the next tick's sample
// tells (settleReleases).
void releaseWhileHeld(uint32_t code);
// At a tick, before its events: a key whose release came while it was sampled down, and which is
// now up, counts again on its next press (also when its wait began after that release).
void settleReleases();

// The window got the focus back: a waited-out key released elsewhere sent us no release event.
void forgetReleasedKeys();

// Whether key was pressed this tick (window focused); consume removes its first occurrence.
// ctrlZ / ctrlY are true when the left Control key is held and Z / Y was pressed.
bool keyPressed(int key, bool consume);

// Pumps frames (runWaitLoop) until the key is up, the window loses focus, or 0.5 s pass. A key still
// held afterwards is ignored until it is released; so are its repeats queued already.
void waitForKeyRelease(int key);

struct KeyName {
    uint32_t code;
    std::string name;
};
extern std::vector<KeyName> keyNames;

// Fills the 101-entry name table (codes 0..100); start-up calls it once.
void buildKeyNames();
// 98 "Ctrl+Z", 99 "Ctrl+Y", otherwise the table's name, or "" for an unknown code.
std::string getKeyName(uint32_t code);

} // namespace kv::Keyboard

namespace kv::Mouse {

constexpr uint8_t leftButton = 1, rightButton = 2, middleButton = 4;

// The pointer in whole view units (mapped through the current view, truncated): this frame's
// sample while focused, else the last known position (mousePosition keeps it).
sf::Vector2i pointerInView();
// Mask of the buttons held now; 0 without focus.
uint8_t getButtons();
// Whether the pointer, mapped through the current view and truncated, lies in the rectangle
// (edges included).
bool isInRect(float left, float top, float right, float bottom);
// Clears the click state and pumps frames (runWaitLoop) until the left button is up (at most 0.5 s).
void waitForButtonRelease();

} // namespace kv::Mouse
