#pragma once
// Test double for the window's input: the per-frame sample and the hooks behind it.
#include "app/NestedLoop.h"
#include "core/FrameUpdate.h"
#include "core/Input.h"
#include "core/Keyboard.h"
#include "support/TestClock.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace kv::test {

// The window's input as the readers see it: focus, held keys and buttons, the pointer (window
// pixels equal view units) and the view size (1024 x 768 unless a test sets it). focus, keys,
// buttons and pointer edit kv::input itself, and the sampling hooks keep what a test put there. The key
// and button waits pump frames as start-up sets them to.
struct FakeInput {
    struct KeySet {
        void insert(int key) { input.keys.set(static_cast<size_t>(key)); }
        void clear() { input.keys.reset(); }
        KeySet& operator=(std::initializer_list<int> list)
        {
            clear();
            for (int key : list)
                insert(key);
            return *this;
        }
    };
    struct ButtonSet {
        void insert(int button) { input.buttons = static_cast<uint8_t>(input.buttons | 1 << button); }
        void clear() { input.buttons = 0; }
        ButtonSet& operator=(std::initializer_list<int> list)
        {
            clear();
            for (int button : list)
                insert(button);
            return *this;
        }
    };
    static inline bool& focus = input.focus;
    static inline KeySet keys;
    static inline ButtonSet buttons;
    static inline sf::Vector2i& pointer = input.pointer;
    static inline sf::Vector2f view {1024, 768};

    FakeInput()
    {
        input = InputState();
        focus = true;
        view = {1024, 768};
        InputHooks::readDevices = [](InputState&) {};
        InputHooks::mapPixelToView = [](sf::Vector2i p) { return sf::Vector2f(p); };
        InputHooks::currentViewSize = [] { return view; };
        runWaitLoop = pumpWhile;
        // No key of an earlier test is queued, handed out or waited out.
        Keyboard::reset();
        leftClicked = false;
        leftButtonDown = false;
    }
    ~FakeInput()
    {
        InputHooks::reset();
        input = InputState();
        Keyboard::reset();
    }
    // A tick as the pump runs it (the per-tick lists emptied), with the loop asking for its
    // input: the next keystroke queued is handed out. Returns the keys handed out.
    static const std::vector<uint32_t>& nextTick()
    {
        Keyboard::clearTick();
        ++pollerTickCount;
        const bool ticked = pollerTicked;
        pollerTicked = true;
        Keyboard::takeTickInput();
        pollerTicked = ticked;
        return Keyboard::pressedKeys;
    }

    // A tick as the pump runs it after moving the test's clock on (the keyboard's auto-repeat and
    // release guard go by it): the events, then the held key's auto-repeat, then the loop asks.
    static const std::vector<uint32_t>& tickAfter(TestClock& clock, double elapsed)
    {
        clock.advance(elapsed);
        Keyboard::queueRepeats();
        return nextTick();
    }
    // What keys held as these (modifier keys among them) give a press.
    static Keyboard::Modifiers modifiersOf(std::initializer_list<int> held)
    {
        const auto has = [held](int key) { return std::find(held.begin(), held.end(), key) != held.end(); };
        using K = sf::Keyboard::Key;
        return {.control = has(K::LControl) || has(K::RControl),
                .leftControl = has(K::LControl),
                .alt = has(K::LAlt) || has(K::RAlt),
                .shift = has(K::LShift) || has(K::RShift),
                .system = has(K::LSystem) || has(K::RSystem)};
    }
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;
};

} // namespace kv::test
