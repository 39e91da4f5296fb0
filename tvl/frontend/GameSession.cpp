// The game session's side of a frame: the input it hands the rules, the in-game keys, the zoom
// and its hint, the camera and the dialogs the game opens.
#include "frontend/GameSession.h"

#include "app/WindowLog.h"
#include "core/Framework.h"
#include "core/Input.h"
#include "core/Keyboard.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "core/StringUtils.h"
#include "core/Theme.h"
#include "dialogs/Dialogs.h"
#include "sim/GameRules.h"
#include "sim/GameSettings.h"
#include "sim/GameState.h"
#include "sim/Map.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "ui/AudioPanel.h"
#include "ui/Hints.h"
#include "view/Effects.h"
#include "view/Hud.h"
#include "view/WorldView.h"

#include <SFML/Window/Keyboard.hpp>

#include <cmath>

namespace tvl {

// The one session state read by the input, key and wheel handlers below to keep the console's and
// the Audio Panel's keys out of the game.
GameSession session;

namespace {

bool windowFocused()
{
    return kv::input.focus;
}

void setRenderScale(float scale)
{
    // Setting the scale it already has does nothing, so a zoom step that zoomedRenderScale left
    // unchanged at a limit shows no hint.
    if (scale == program.gameSettings.renderScale)
        return;
    program.gameSettings.renderScale = scale;
    // The hint call also carries the new scale to the world view.
    showRenderScaleHint();
}

} // namespace

PlayerInput playerInputFrom(const kv::InputState& state)
{
    using Key = sf::Keyboard;
    PlayerInput input;
    // Without the focus, no key or button counts.
    if (!state.focus)
        return input;
    const auto down = [&state](int a, int b) { return state.keyDown(a) || state.keyDown(b); };
    // Up or W is checked first, so holding forward and back together drives forward; steering
    // likewise prefers left.
    if (down(Key::Up, Key::W))
        input.throttle = 1;
    else if (down(Key::Down, Key::S))
        input.throttle = -1;
    if (down(Key::Left, Key::A))
        input.steering = -1;
    else if (down(Key::Right, Key::D))
        input.steering = 1;
    input.nitro = state.keyDown(Key::Space) || down(Key::LShift, Key::RShift);
    input.useItem = state.buttonDown(0);
    return input;
}

PlayerInput gameFrameInput(const kv::InputState& state)
{
    PlayerInput input;
    // keyboardTaken starts true so the console-open return reports the keyboard as taken.
    input.keyboardTaken = true;
    if (session.consoleOpen)
        return input;
    input = playerInputFrom(state);
    // The console is already ruled out at this point, so only the Audio Panel takes the keyboard
    // here.
    input.keyboardTaken = session.audioPanelOpen;
    // Taken from the tick's keys, so that one press is one use.
    input.useItemPressed = kv::Keyboard::keyPressed(sf::Keyboard::LControl, true);
    return input;
}

float zoomedRenderScale(float scale, int direction)
{
    // Steps from 1 to 8 in halves: 7.5 up gives 8, 8 up stays 8, 3 down gives 2.5, 1 down stays 1.
    if (direction > 0 && scale < maxZoomScale)
        return scale + renderScaleStep;
    if (direction < 0 && scale > minZoomScale)
        return scale - renderScaleStep;
    return scale;
}

void showRenderScaleHint()
{
    // The world view gets the clamped scale, while the hint text is built from the stored setting.
    const float scale = clampRenderScale(program.gameSettings.renderScale);
    // Only a real change of scale asks for a resize and a replant of the ambience.
    if (scale != worldView.worldRenderScale) {
        worldView.worldRenderScale = scale;
        worldView.resizePending = true;
        effects.ambience.replantRequested = true;
    }
    const sf::Vector2f position = renderScaleHintPlace();
    kv::addHint(renderScaleHintId, 2.0f, position, kv::theme.clHintText, kv::theme.clHintBack,
                renderScaleHintText(program.gameSettings.renderScale));
}

void handleMouseWheel(float delta, bool zoomHeld)
{
    if (delta == 0.0f || session.consoleOpen || session.audioPanelOpen)
        return;
    // Down is a negative delta; the setting swaps the directions.
    bool down = delta < 0.0f;
    if (program.gameSettings.invertMouseWheel)
        down = !down;
    if (zoomHeld) {
        // With the wheel down as a zoom out, a delta of -1 at scale 2 becomes 1.5.
        setRenderScale(zoomedRenderScale(program.gameSettings.renderScale, down ? -1 : 1));
        return;
    }
    Player* player = localPlayer();
    if (!player)
        return;
    if (down)
        selectNextItem(*player);
    else
        selectPreviousItem(*player);
}

bool pressEscape()
{
    // Escape on a paused game only resumes it and never ends the game with the same press.
    if (game.paused) {
        game.paused = false;
        kv::writeLog("Game resumed");
        return false;
    }
    // The game ends only when the confirm dialog returns 1.
    return kv::showConfirmDialog("End game and return to menu?") == 1;
}

void handleGameKeys()
{
    using kv::Keyboard::keyPressed;
    // These two run on every tick before the early return, so markers are cleared and pickups
    // topped up even while the console or panel is open or the window is unfocused.
    minimapMarkers.clear();
    topUpPickups();
    if (session.consoleOpen || session.audioPanelOpen || !localPlayer() || !windowFocused())
        return;

    // Tab and M are or'd, so pressing both in one tick toggles the map view once.
    if (keyPressed(sf::Keyboard::Tab, true) || keyPressed(sf::Keyboard::M, true))
        session.mapViewOpen = !session.mapViewOpen;
    if (keyPressed(sf::Keyboard::Num1, true))
        selectPreviousItem(*localPlayer());
    if (keyPressed(sf::Keyboard::Num2, true))
        selectNextItem(*localPlayer());
    // The || short-circuits, so the confirm dialog opens only when Escape was pressed.
    if (keyPressed(sf::Keyboard::Escape, true) && pressEscape())
        game.gameEnded = true;
    if (keyPressed(sf::Keyboard::F1, true))
        showDocumentation();
    if (keyPressed(sf::Keyboard::F5, true)) {
        session.audioPanelOpen = true;
        kv::logWindowShown("Audio Panel", kv::AudioPanel::area());
    }
    if (keyPressed(sf::Keyboard::Add, true))
        setRenderScale(zoomedRenderScale(program.gameSettings.renderScale, 1));
    if (keyPressed(sf::Keyboard::Subtract, true))
        setRenderScale(zoomedRenderScale(program.gameSettings.renderScale, -1));
    if (keyPressed(sf::Keyboard::Pause, true))
        pressPause();
}

void updateGameCamera()
{
    const Player* player = localPlayer();
    if (!player)
        return;
    const float scale = worldView.worldRenderScale;
    // The view is the window's pixels in world units, floored: 1280 by 720 pixels at scale 3 gives
    // 426 by 240.
    const sf::Vector2f view(std::floor(static_cast<float>(worldView.pixelSize.x) / scale),
                            std::floor(static_cast<float>(worldView.pixelSize.y) / scale));
    worldView.scroll = cameraScroll({player->x, player->y}, view, program.loadedMap.mapWorldSize);
}

void showDocumentation()
{
    kv::showTextFile("tvl.txt", "", kv::getAppNameAndVersion() + " Documentation");
}

} // namespace tvl
