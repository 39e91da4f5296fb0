/*
 * Tests how playerInputFrom turns the fake input's held keys, mouse buttons and focus into
 * throttle, steering, nitro and item use, one table case at a time. heldKeys and heldButtons refer
 * to FakeInput's static sets, so each case rewrites them directly. The fixture creates a FakeInput
 * in SetUp and destroys it in TearDown.
 */
#include "frontend/GameSession.h"

#include "support/FakeInput.h"

#include "core/Input.h"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace tvl;

// References, not copies: changes made here are what kv::input reads.
kv::test::FakeInput::KeySet& heldKeys = kv::test::FakeInput::keys;
kv::test::FakeInput::ButtonSet& heldButtons = kv::test::FakeInput::buttons;

// What the game reads from the held keys and buttons for a frame.
PlayerInput held()
{
    return playerInputFrom(kv::input);
}

class SessionInput : public ::testing::Test {
protected:
    // Held in an optional so its lifetime runs exactly from SetUp to TearDown of each test.
    std::optional<kv::test::FakeInput> fakeInput;
    void SetUp() override { fakeInput.emplace(); }
    void TearDown() override { fakeInput.reset(); }
};

TEST_F(SessionInput, IsReadFromTheHeldKeysAndTheLeftButtonWhileFocused)
{
    using K = sf::Keyboard;
    // W with S gives throttle 1 and A with D gives steering -1, as the first key of each pair
    // wins; Space or either shift gives nitro.
    struct Case {
        std::vector<int> keys;
        bool button, focus;
        int throttle, steering;
        bool nitro, use;
    } cases[] = {
        {{}, false, true, 0, 0, false, false},
        {{K::Up}, false, true, 1, 0, false, false},
        {{K::W, K::S}, false, true, 1, 0, false, false}, // forward wins
        {{K::Down}, false, true, -1, 0, false, false},
        {{K::S}, false, true, -1, 0, false, false},
        {{K::A, K::D}, false, true, 0, -1, false, false}, // left wins
        {{K::Left}, false, true, 0, -1, false, false},
        {{K::Right}, false, true, 0, 1, false, false},
        {{K::D}, false, true, 0, 1, false, false},
        {{K::Space}, false, true, 0, 0, true, false},
        {{K::LShift}, false, true, 0, 0, true, false},
        {{K::RShift}, false, true, 0, 0, true, false},
        {{}, true, true, 0, 0, false, true},
        {{K::W, K::D, K::Space}, true, false, 0, 0, false, false}, // no focus: nothing
    };
    for (const Case& c : cases) {
        heldKeys.clear();
        for (int key : c.keys)
            heldKeys.insert(key);
        heldButtons.clear();
        // Button 0 is the left button; button 1, the right one, is checked after the table.
        if (c.button)
            heldButtons.insert(0);
        // In the last case focus is false, so W, D, Space and the left button all read as zero.
        kv::input.focus = c.focus;
        const PlayerInput input = held();
        EXPECT_EQ(input.throttle, c.throttle) << c.keys.size() << " keys, focus " << c.focus;
        EXPECT_EQ(input.steering, c.steering) << c.keys.size() << " keys, focus " << c.focus;
        EXPECT_EQ(input.nitro, c.nitro) << c.keys.size() << " keys, focus " << c.focus;
        EXPECT_EQ(input.useItem, c.use) << c.keys.size() << " keys, focus " << c.focus;
    }
    // The right button uses nothing.
    kv::input.focus = true;
    // Only button 1 is held, which leaves useItem false.
    heldButtons = {1};
    EXPECT_FALSE(held().useItem);
}

} // namespace
