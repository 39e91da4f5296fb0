// The keystroke record: what each press keeps, how a tick hands keystrokes out, and which window
// they reach.
#include "app/FramePump.h"
#include "core/FrameUpdate.h"
#include "core/Keyboard.h"
#include "support/FakeInput.h"

#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FakeInput = kv::test::FakeInput;
using Key = sf::Keyboard::Key;

void keyEvent(sf::Event::EventType type, Key code, bool control = false, bool alt = false)
{
    sf::Event e {};
    e.type = type;
    e.key.code = code;
    e.key.control = control;
    e.key.alt = alt;
    kv::handleEvent(e);
}

void textEvent(char c)
{
    sf::Event e {};
    e.type = sf::Event::TextEntered;
    e.text.unicode = static_cast<sf::Uint32>(c);
    kv::handleEvent(e);
}

// A key tapped as X delivers it: press, what it typed, release.
void tap(Key key, char typed = 0, bool control = false, bool alt = false)
{
    keyEvent(sf::Event::KeyPressed, key, control, alt);
    if (typed != 0)
        textEvent(typed);
    keyEvent(sf::Event::KeyReleased, key, control, alt);
}

Key letter(char c)
{
    return static_cast<Key>(Key::A + (c - 'a'));
}

} // namespace

// Characters typed with a modifier held and let go before the tick hands them out keep what was
// held at their press: a Control or Alt held later neither eats the characters typed before it,
// nor lets the ones typed with it through as text.
TEST(KeystrokeRecord, ModifiersAreThoseOfThePress)
{
    FakeInput input;
    for (char c : std::string("abcd"))
        tap(letter(c), c);
    FakeInput::keys = {Key::LControl}; // Control goes down after the burst and stays
    keyEvent(sf::Event::KeyPressed, Key::LControl);
    FakeInput::nextTick();
    EXPECT_EQ(kv::typedText, "abcd");
    EXPECT_FALSE(kv::Keyboard::tickModifiers().control);

    // Control+A pressed and let go within one tick: the A is Control's, and types nothing.
    tap(Key::A, 0, true);
    FakeInput::keys.clear();
    keyEvent(sf::Event::KeyReleased, Key::LControl);
    const std::vector<uint32_t> chord = FakeInput::nextTick();
    EXPECT_EQ(chord, (std::vector<uint32_t> {Key::LControl, Key::A}));
    EXPECT_TRUE(kv::Keyboard::tickModifiers().control);
    EXPECT_TRUE(kv::Keyboard::tickModifiers().leftControl);
    EXPECT_EQ(kv::typedText, "");

    // Alt+J, then 'k' typed after Alt is up: only the 'k' is text.
    tap(Key::J, 'j', false, true);
    tap(Key::K, 'k');
    FakeInput::nextTick();
    EXPECT_TRUE(kv::Keyboard::tickModifiers().alt);
    EXPECT_EQ(kv::typedText, "");
    FakeInput::nextTick();
    EXPECT_EQ(kv::typedText, "k");
}

// A burst typed faster than the ticks into a text box lands within a tick or two; a key that is no
// character (Tab, Enter, Escape) has a tick of its own, so what follows it reaches the box or
// window it chose; where no text box has the keys, a key pressed twice in a burst (a letter may be
// a command there) goes out once a tick.
TEST(KeystrokeRecord, ABurstLandsAtOnceAndAKeyThatMovesTheFocusStandsAlone)
{
    FakeInput input;
    std::string typed;
    for (int i = 0; i < 125; i++) {
        const char c = static_cast<char>('a' + i % 26);
        typed += c;
        tap(letter(c), c);
    }
    std::string received;
    for (int tick = 0; tick < 2; tick++) {
        kv::Keyboard::typingIntoText(); // the box with the focus asks
        FakeInput::nextTick();
        received += kv::typedText;
    }
    EXPECT_EQ(received, typed);

    struct Case {
        const char* what;
        std::vector<std::pair<Key, char>> keys;
        std::vector<std::string> ticks; // what each tick types; "<n>" for a key typing nothing
    };
    const Case cases[] = {
        {"Tab between two boxes", {{Key::A, 'a'}, {Key::B, 'b'}, {Key::Tab, 0}, {Key::C, 'c'}, {Key::D, 'd'}},
         {"ab", "<60>", "cd"}},
        {"Shift within a word", {{Key::LShift, 0}, {Key::H, 'H'}, {Key::I, 'i'}}, {"Hi"}},
        {"the same key twice", {{Key::A, 'a'}, {Key::B, 'b'}, {Key::A, 'a'}}, {"ab", "a"}},
        {"Enter ends a line", {{Key::O, 'o'}, {Key::K, 'k'}, {Key::Enter, 0}, {Key::X, 'x'}}, {"ok", "<58>", "x"}},
        {"the console's key", {{Key::Tilde, '`'}, {Key::H, 'h'}}, {"<54>", "h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::Keyboard::reset();
        for (const auto& [key, text] : c.keys)
            tap(key, text);
        for (const std::string& expected : c.ticks) {
            const std::vector<uint32_t> keys = FakeInput::nextTick();
            if (expected.front() == '<') {
                // Tab 60, Enter 58, and the grave key stands as Tilde (54) alone, once as its key
                // and once for what it typed.
                const auto wanted = static_cast<uint32_t>(std::stoi(expected.substr(1)));
                EXPECT_EQ(kv::typedText, "");
                EXPECT_FALSE(keys.empty());
                for (uint32_t key : keys)
                    EXPECT_EQ(key, wanted);
            } else {
                EXPECT_EQ(kv::typedText, expected);
            }
        }
        EXPECT_TRUE(FakeInput::nextTick().empty());
    }
}

// A window acts only on what was pressed after it opened: Space tapped just before the game-over
// window opens, or just before a question's first frame, answers nothing.
TEST(KeystrokeRecord, PressesBeforeAWindowOpensAreNotItsOwn)
{
    FakeInput input;
    kv::test::TestClock clock(1000);
    tap(Key::Escape);
    tap(Key::Space, ' ');
    EXPECT_EQ(FakeInput::nextTick(), (std::vector<uint32_t> {Key::Escape}));
    kv::Keyboard::windowOpens(); // the Escape opened a question
    EXPECT_TRUE(FakeInput::nextTick().empty());
    EXPECT_EQ(kv::typedText, "");
    tap(Key::Enter);
    EXPECT_EQ(FakeInput::nextTick(), (std::vector<uint32_t> {Key::Enter})) << "a press after the opening counts";

    // Held through the opening (pressed before it, let go after): waited out, never repeated.
    FakeInput::keys = {Key::Space};
    keyEvent(sf::Event::KeyPressed, Key::Space);
    kv::Keyboard::windowOpens();
    for (int tick = 0; tick < 40; tick++)
        EXPECT_TRUE(FakeInput::tickAfter(clock, 1.0 / 30).empty());
    EXPECT_TRUE(kv::Keyboard::repeatedKeys.empty());
    FakeInput::keys.clear();
    keyEvent(sf::Event::KeyReleased, Key::Space);
    FakeInput::keys = {Key::Space};
    keyEvent(sf::Event::KeyPressed, Key::Space);
    EXPECT_EQ(FakeInput::nextTick(), (std::vector<uint32_t> {Key::Space})) << "the next press is the window's";

    // A window closed by a key leaves what was typed after that key to its caller.
    FakeInput::keys.clear();
    keyEvent(sf::Event::KeyReleased, Key::Space);
    tap(Key::Enter);
    tap(Key::Escape);
    EXPECT_EQ(FakeInput::nextTick(), (std::vector<uint32_t> {Key::Enter}));
    kv::Keyboard::windowCloses(); // the Enter closed it
    EXPECT_EQ(FakeInput::nextTick(), (std::vector<uint32_t> {Key::Escape}));

}

// A key that opens, closes or toggles acts once a press however long it is held; the keys that
// edit text and move through lists repeat while held, with what they type.
TEST(KeystrokeRecord, HeldKeysRepeatOnlyWhereRepeatsAreTaken)
{
    FakeInput input;
    kv::test::TestClock clock(1000);
    struct Case {
        Key key;
        char typed;
    };
    for (Case c : {Case {Key::F5, 0}, Case {Key::Escape, 0}, Case {Key::Backspace, 0}, Case {Key::X, 'x'}}) {
        SCOPED_TRACE(kv::Keyboard::getKeyName(c.key));
        kv::Keyboard::reset();
        FakeInput::keys = {c.key};
        keyEvent(sf::Event::KeyPressed, c.key);
        if (c.typed != 0)
            textEvent(c.typed);
        int presses = 0, repeats = 0;
        std::string text;
        for (int tick = 0; tick < 60; tick++) { // two seconds held
            FakeInput::tickAfter(clock, tick == 0 ? 0 : 1.0 / 30);
            presses += kv::Keyboard::keyPressed(c.key, false);
            repeats += !kv::Keyboard::keyPressed(c.key, false) && kv::Keyboard::keyPressedOrRepeated(c.key, false);
            text += kv::typedText;
        }
        EXPECT_EQ(presses, 1);
        EXPECT_GE(repeats, 35); // 1.5 s of repeats at 25 a second, at most one a tick
        EXPECT_EQ(text.size(), c.typed != 0 ? 1u + static_cast<unsigned>(repeats) : 0u);
        FakeInput::keys.clear();
        keyEvent(sf::Event::KeyReleased, c.key);
        EXPECT_TRUE(FakeInput::tickAfter(clock, 1).empty());
        EXPECT_TRUE(kv::Keyboard::repeatedKeys.empty());
    }
}

// A window whose keys go through a reader that lags (Dear ImGui, a frame at a time) gets each
// keystroke once the reader has taken it: Escape Escape typed in one tick, the first closing the
// window, leaves the second queued for the window beneath.
TEST(KeystrokeRecord, AReaderThatLagsGetsTheKeysInItsOrder)
{
    FakeInput input;
    static uint32_t readerAt;
    readerAt = 0;
    kv::Keyboard::keysReadUpTo = [] { return readerAt; };
    tap(Key::Escape);
    kv::Keyboard::tagLastKeystroke(1);
    tap(Key::Escape);
    kv::Keyboard::tagLastKeystroke(2);
    EXPECT_TRUE(FakeInput::nextTick().empty()) << "the reader has taken neither";
    readerAt = 1;
    EXPECT_EQ(FakeInput::nextTick(), (std::vector<uint32_t> {Key::Escape}));
    EXPECT_TRUE(FakeInput::nextTick().empty()) << "the second waits for the reader";
    // The reader took the second press itself: it is nobody else's.
    readerAt = 2;
    kv::Keyboard::dropQueuedPresses(Key::Escape, readerAt);
    EXPECT_TRUE(FakeInput::nextTick().empty());

    // Without the reader (the window closed) what is queued goes out as it comes.
    tap(Key::Enter);
    kv::Keyboard::tagLastKeystroke(9);
    kv::Keyboard::keysReadUpTo = nullptr;
    EXPECT_EQ(FakeInput::nextTick(), (std::vector<uint32_t> {Key::Enter}));
}

// A window that closes on a key seen held, before the keyboard handed its press out, takes that
// press: the window beneath does not close on it too.
TEST(KeystrokeRecord, AKeySeenHeldTakesItsQueuedPress)
{
    FakeInput input;
    FakeInput::keys = {Key::Enter};
    keyEvent(sf::Event::KeyPressed, Key::Enter);
    EXPECT_TRUE(kv::Keyboard::keyPressedOrHeld(Key::Enter));
    FakeInput::keys.clear();
    keyEvent(sf::Event::KeyReleased, Key::Enter);
    kv::Keyboard::windowCloses();
    EXPECT_TRUE(FakeInput::nextTick().empty());
    EXPECT_FALSE(kv::Keyboard::keyPressedOrHeld(Key::Enter));
}
