#pragma once
// Keyboard input as a queue of keystrokes handed out a tick at a time into per-tick lists of
// pressed and repeated key codes (SFML key codes, 0..100), key names, and mouse helpers. Live
// state (focus, held keys and buttons) comes through core/Input.h.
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

// The modifier keys held when a key went down, as the window's key event told it.
struct Modifiers {
    bool control = false;
    bool leftControl = false; // the left Control key among them (by its own events, or the sample)
    bool alt = false;
    bool shift = false;
    bool system = false;
};

// The presses handed out in this tick (takeTickInput), and the auto-repeats of a held key handed
// out in it; typedText (core/FrameUpdate.h) holds what they typed. A key that opens, closes or
// toggles acts on pressedKeys alone (keyPressed); text editing and list and menu moves take the
// repeats as well (keyPressedOrRepeated).
extern std::vector<uint32_t> pressedKeys;
extern std::vector<uint32_t> repeatedKeys;

// The window's key presses wait in a queue, in the order typed, each with the character it
// typed, the modifiers held at its press and whether it is an auto-repeat. The window repeats no
// key itself (the window is made with key repeat off): the framework repeats the last key pressed
// while it is held (queueRepeats). A tick hands out, the first time the loop that runs it asks:
// one keystroke (with the modifier presses before it), or a run of plain typed characters (no
// Control, Alt or system key; no key twice unless a text box has the keys, typingIntoText), so
// a burst typed into a box lands at once while a key that moves the focus, answers a question
// or opens a window has taken effect before the next keystroke is handed out. A window that
// opens drops what was queued before (windowOpens); a window that closes leaves what was typed
// after the key that closed it to its caller (windowCloses); both wait out the keys held then.

// Queues a key press with the modifiers of its event; -1 is ignored. A press of a key already
// down by its events is the window's own auto-repeat (a release/press pair the window did not
// pair up) and is dropped, as is a press of a key waited out, and a press past the queue's
// maxQueuedKeystrokes with a message. True when the press was queued.
bool addPressedKey(uint32_t code, Modifiers modifiers = {});
// Queues what a TextEntered event typed, as the character of the press just queued or alone:
// printable ASCII as text, the grave accent as the key Tilde (the console's), nothing else.
void addTypedCharacter(uint32_t unicode);
// Once a tick, after the window's events: queues an auto-repeat of the last key pressed when it
// has been held repeatDelaySeconds, then every repeatIntervalSeconds (by programClockSeconds), with
// what it typed and the modifiers held now. A waited-out key does not repeat, and at most one
// repeat waits at a time.
void queueRepeats();
// Hands this tick's keystrokes out into pressedKeys, repeatedKeys and typedText, once a tick and
// only in a frame that ticked. keyPressed calls it; so does every reader of the lists themselves.
void takeTickInput();
// A tick begins: its lists are emptied, to be filled when its loop asks.
void clearTick();
// A nested loop begins or ends: the lists are emptied and this tick hands out nothing more, so
// that no keystroke goes to a loop that will not look at it, nor twice.
void spendTick();
// A window opens: the tick is spent, every keystroke queued before now is dropped (a Space tapped
// as the game-over window opens is the nitro's, not the window's), and every key held now (by a
// fresh sample) is waited out: it is not repeated, and its presses still to come from before are
// dropped until its release.
void windowOpens();
// A window closes and its caller takes the keys again: the tick is spent, the queued repeats are
// dropped, the keys typed after the one that closed it stay queued for the caller, and the keys
// held now are waited out.
void windowCloses();
// Forgets every key, queued, handed out or waited out: the state at start-up.
void reset();
// The modifiers held at the press of the keystroke handed out this tick (the last of a run of
// typed characters); none when nothing was handed out.
Modifiers tickModifiers();
// A text box with the focus takes this tick's input: until a tick passes without one, a run of
// typed characters may hold a key more than once (elsewhere a letter may be a command, which a
// tick takes once).
void typingIntoText();
// A window whose keys go through a reader that takes the window's events later than the keyboard
// does (Dear ImGui takes them a frame at a time) sets this to where that reader stands: a
// keystroke is handed out only once the reader has taken the events up to it, so that the window
// knows what the reader made of the keys before it, and what it has not taken stays queued for
// whoever has the keys next. Null: no such reader.
extern uint32_t (*keysReadUpTo)();
// Marks the keystroke the window's last event queued or typed into with the reader's place after
// that event; nothing when the event queued nothing.
void tagLastKeystroke(uint32_t place);
// The reader took a press of key at or before place: the keyboard's queued presses of it up to
// there are not anyone else's.
void dropQueuedPresses(int key, uint32_t place);
// For a caller that fills the tick's lists itself (tests): what their keys were pressed with.
void setTickModifiers(Modifiers modifiers);

constexpr std::size_t maxQueuedKeystrokes = 1024;
constexpr double repeatDelaySeconds = 0.5;
constexpr double repeatIntervalSeconds = 0.04;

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
// ctrlZ / ctrlY are true when Z / Y was pressed with the left Control held at its press.
bool keyPressed(int key, bool consume);
// keyPressed, or else an auto-repeat of the key handed out this tick.
bool keyPressedOrRepeated(int key, bool consume);
// For a window that also acts on a key seen held (a tap between two ticks): pressed this tick, or
// held now (window focused). Either way the press is taken, also while still queued, so that it
// does not reach the window beneath as well.
bool keyPressedOrHeld(int key);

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
