// One game in the world: its set-up, the world's part of a frame, its drawing and its tear-down.
#include "frontend/Game.h"

#include "app/Compositor.h"
#include "app/WindowLog.h"
#include "assets/GameAssets.h"
#include "assets/Images.h"
#include "audio/Audio.h"
#include "core/FrameUpdate.h"
#include "core/Framework.h"
#include "core/Input.h"
#include "core/Keyboard.h"
#include "core/Messages.h"
#include "core/Random.h"
#include "core/StringUtils.h"
#include "dialogs/Dialogs.h"
#include "frontend/ConsoleCommands.h"
#include "frontend/GameSession.h"
#include "graphics/DrawPrimitives.h"
#include "graphics/GlContextHold.h"
#include "graphics/Lights.h"
#include "graphics/RenderLayers.h"
#include "graphics/Textures.h"
#include "sim/Map.h"
#include "sim/Physics.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "sim/Projectiles.h"
#include "ui/AudioPanel.h"
#include "ui/Console.h"
#include "ui/Hints.h"
#include "view/Ambience.h"
#include "view/Effects.h"
#include "view/Hud.h"
#include "view/MapLoader.h"
#include "view/PhysicsDebugDraw.h"
#include "view/ProjectileDrawing.h"
#include "view/VehicleTextures.h"
#include "view/WorldView.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>

namespace tvl {

namespace {

// What the game changes of the world's lighting, to be put back when it ends (a night map
// must not leave the menu dark).
struct SavedLighting {
    // Held in kv::ambientLightLevel, unlike the light and fog fields below, which live in
    // worldView.
    float ambientLevel;
    float lightLevel;
    sf::Color lightColour;
    float fogDensity;
    sf::Color fogColour;
    // The wind pair is kept in program.loadedMap rather than in worldView.
    float windSpeed;
    float windDirection;
};

// Taken by setUpGame, put back by tearDownGame.
SavedLighting savedLighting;

// Reads the seven values in field order; aggregate initialisation means the order here must match
// the struct's.
SavedLighting saveLighting()
{
    return {kv::ambientLightLevel, worldView.gameLightLevel, worldView.gameLightColour,
            worldView.gameFogDensity, worldView.gameFogColour, program.loadedMap.windSpeed,
            program.loadedMap.windDirection};
}

// Writes back every field that saveLighting read, so saving and then applying leaves the state
// unchanged.
void applyLighting(const SavedLighting& saved)
{
    kv::ambientLightLevel = saved.ambientLevel;
    worldView.gameLightLevel = saved.lightLevel;
    worldView.gameLightColour = saved.lightColour;
    worldView.gameFogDensity = saved.fogDensity;
    worldView.gameFogColour = saved.fogColour;
    program.loadedMap.windSpeed = saved.windSpeed;
    program.loadedMap.windDirection = saved.windDirection;
}

// Caches the pixel sizes of the ship, token and item pictures; addWorldMarkers scales these for
// the map view.
void readGameImageSizes()
{
    program.gameImageSizes.ship = imageSize(assetNumbers.shipImageNumber);
    program.gameImageSizes.token = imageSize(assetNumbers.tokenImageNumber);
    for (int i = 0; i < itemTypeCount; ++i)
        program.gameImageSizes.items[i] = imageSize(assetNumbers.itemImageNumbers[i]);
}

// The music and the lighting of the map-list entry for mapFile (defaults without one).
void startMapAmbience(const std::string& mapFile)
{
    kv::Audio::stopMusic();
    // Default-constructed, so a map with no list entry gets the entry type's default lighting and
    // wind.
    MapListEntry lighting;
    std::string music = mapList.defaultMusicFilename;
    for (const MapListEntry& entry : mapList.mapListEntries) {
        if (kv::equalsIgnoreCase(entry.mapFilename, mapFile)) {
            lighting = entry;
            if (!entry.musicFilename.empty())
                music = entry.musicFilename;
            break;
        }
    }
    // The entry's single light level serves as both the ambient level and the game light level.
    applyLighting({lighting.lightLevel, lighting.lightLevel, lighting.lightColour, lighting.fogDensity,
                   lighting.fogColour, lighting.windSpeed, lighting.windDir});
    // If the entry's track, or the default when the entry names none, cannot be played, the list's
    // default track is tried; the second attempt's result is not checked.
    if (!kv::Audio::playMusic("Base\\Music\\" + music, 0.0f))
        kv::Audio::playMusic("Base\\Music\\" + mapList.defaultMusicFilename, 0.0f);
}

void sizeWorldView()
{
    const sf::Vector2f viewSize = kv::renderWindow->getView().getSize();
    // The view's float size is truncated to whole pixels, so 1280.7 x 720.0 gives 1280 x 720; the
    // world view's rectangle is the whole view.
    const sf::Vector2u pixels(static_cast<unsigned>(viewSize.x), static_cast<unsigned>(viewSize.y));
    setWorldViewSize(program.gameSettings.renderScale, pixels, sf::FloatRect(0.0f, 0.0f, viewSize.x, viewSize.y));
}

} // namespace

bool setUpGame(int type, const std::string& mapFile, const GameStartSettings& settings)
{
    // Taken before anything here changes the lighting, so even a failed set-up leaves
    // savedLighting holding the menu's values.
    savedLighting = saveLighting();
    game = GameState{};
    session = GameSession{};
    // The seed comes from fillRandomBytes, so each game's random stream differs.
    uint64_t seed = 0;
    kv::fillRandomBytes(&seed, sizeof seed);
    game.random = seededRandom(seed);
    // On failure the map's own error text is shown, and gameType stays as the fresh record left
    // it.
    if (!loadMap(mapFile)) {
        kv::showMessage(program.loadedMap.mapError);
        return false;
    }
    effects.ambience.replantRequested = true;
    sizeWorldView();
    // The physics world is sized from the map just loaded, so it must come after loadMap.
    if (!createPhysicsWorld(program.loadedMap.mapWorldSize.x, program.loadedMap.mapWorldSize.y)) {
        kv::showMessage("Failed to initialise physics");
        return false;
    }
    // Set only after the map and the physics world have both been set up.
    game.gameType = type;
    game.roundSettings = settings;
    startMapAmbience(mapFile);
    initAmbience();

    // The image sizes are read before the pieces are placed and the HUD is laid out.
    readGameImageSizes();
    setUpGamePieces();
    layoutHud();
    return true;
}

namespace {

void runConsoleStep()
{
    kv::Console::handleInput();
    if (kv::pendingCommand.empty())
        return;
    // The history index moves one past the newest entry, so browsing the history starts again from
    // the latest line.
    kv::Console::addToHistory();
    kv::consoleHistoryIndex = static_cast<int>(kv::consoleHistory.size());
    // Copied before pendingCommand is cleared, because both the runner and the unknown-line
    // message use the text.
    const std::string line = kv::pendingCommand;
    kv::pendingCommand.clear();
    // With no runner set, every line counts as unknown; consoleCommandEmpty and consoleCommandRan
    // need nothing more here.
    const int result = consoleCommandRunner ? consoleCommandRunner(line) : consoleCommandUnknown;
    if (result == consoleCommandUnknown)
        kv::printMessage("No command or game variable \"" + line + "\"");
    else if (result == consoleCommandExit)
        game.gameEnded = true;
}

} // namespace

void runConsoleTick()
{
    // The tick's keys are taken first, because both the grave check and the console step read
    // them.
    kv::Keyboard::takeTickInput();
    const auto& keys = kv::Keyboard::pressedKeys;
    const bool grave =
        kv::input.focus && std::find(keys.begin(), keys.end(), sf::Keyboard::Tilde) != keys.end();
    // The key that opens and closes the console types no character into its line.
    if (grave)
        kv::typedText.erase(std::remove_if(kv::typedText.begin(), kv::typedText.end(),
                                           [](char c) { return c == '`' || c == '~'; }),
                            kv::typedText.end());
    // On the tick that opens the console it is still closed here, so the opening press never
    // reaches the step; on the closing tick the step runs first, with the grave characters already
    // removed.
    if (!game.gameEnded && session.consoleOpen)
        runConsoleStep();
    // Toggled after the step, and the window log is told on each change.
    if (grave) {
        session.consoleOpen = !session.consoleOpen;
        if (session.consoleOpen) {
            kv::Console::takeFocus();
            kv::Form& form = kv::consoleWidgets->consoleForm;
            kv::logWindowShown("Console", {form.getPosition(), form.getSize()});
        } else {
            kv::logWindowClosed("Console");
        }
    }
}

namespace {

void runTickWork()
{
    const bool focused = kv::input.focus;
    // The wheel sees the left Control key only while the window has focus.
    handleMouseWheel(kv::mouseWheelDelta, focused && kv::input.keyDown(sf::Keyboard::LControl));
    // Ambience stops while the game is paused, but the keys and the console still run, so the game
    // can be unpaused.
    if (!game.paused)
        updateAmbience();
    // An ended game still gets the wheel and the ambience, but no keys and no console.
    if (game.gameEnded)
        return;
    handleGameKeys();
    runConsoleTick();
}

// The map view's markers of the world as the step left it: the token, the pickups, the players.
void addWorldMarkers()
{
    // The token's marker is 1.5 times its picture and each pickup's 0.75 times its own; a pickup
    // of unknown type gets a zero-size marker; players go on layer 1 at twice the ship's size, in
    // their own colour.
    static constexpr uint8_t tokenBlue[3] = {0, 0, 240};
    static constexpr uint8_t pickupRed[3] = {255, 0, 0};
    if (game.token.present) {
        const sf::Vector2f position(game.token.x, game.token.y);
        const sf::Vector2f size = program.gameImageSizes.token * 1.5f;
        addMinimapMarker(0, position, size, game.token.angle, tokenBlue);
    }
    for (const Pickup& pickup : game.pickups) {
        const sf::Vector2f position(pickup.x, pickup.y);
        const bool known = pickup.type >= 0 && pickup.type < itemTypeCount;
        const sf::Vector2f size = known ? program.gameImageSizes.items[pickup.type] * 0.75f : sf::Vector2f();
        addMinimapMarker(0, position, size, pickup.angle, pickupRed);
    }
    const sf::Vector2f size = program.gameImageSizes.ship * 2.0f;
    for (const auto& player : game.players) {
        const sf::Vector2f position(player->x, player->y);
        const uint8_t colour[3] = {player->colour.r, player->colour.g, player->colour.b};
        addMinimapMarker(1, position, size, player->angle, colour);
    }
}

void drawPausedPicture()
{
    const sf::Vector2f viewSize = kv::renderWindow->getView().getSize();
    kv::drawShadowedSprite(pausedPictureSprite(), viewSize * 0.5f, {1.0f, 1.0f}, {16.0f, 16.0f});
}

void drawAudioPanel()
{
    const sf::Vector2f viewSize = kv::renderWindow->getView().getSize();
    // A translucent grey (alpha 192 of 255) covers the whole view under the panel.
    kv::drawRect({0.0f, 0.0f}, viewSize, sf::Color(47, 47, 47, 192), true, 0.0f);
    // A true result from update means the panel closed itself; the session flag and the window log
    // follow it.
    if (kv::AudioPanel::update()) {
        session.audioPanelOpen = false;
        kv::logWindowClosed("Audio Panel");
    }
}

void updateCursorGrab()
{
    const bool grab = kv::input.focus && !session.consoleOpen && !session.audioPanelOpen && !game.paused;
    // The window is told only when the wanted grab state differs from the last one set.
    if (grab == kv::cursorGrabbed)
        return;
    kv::cursorGrabbed = grab;
    kv::renderWindow->setMouseCursorGrabbed(grab);
}

} // namespace

std::vector<uint16_t> updateGameWorld(float dt)
{
    // The frame's input, read once; the tick's keys may give the keyboard to the console or the
    // Audio Panel before the step.
    PlayerInput input = gameFrameInput(kv::input);
    // While the game is paused the effects do not age, but the tick work and the step still run.
    if (!game.paused) {
        updateSmoke(dt);
        updateFire(dt);
        updateDebris(dt);
        updateWildlife(dt);
        updatePlants(dt);
    }
    if (kv::pollerTicked)
        runTickWork();
    // Set after the tick work, so a console or Audio Panel opened this tick already keeps the
    // keyboard from this step.
    input.keyboardTaken = session.consoleOpen || session.audioPanelOpen;
    std::vector<uint16_t> winners = stepGame(dt, input);
    // Added after the step, so the markers show the positions the step left.
    addWorldMarkers();
    return winners;
}

void drawGameFrame()
{
    const kv::GlContextHold binds; // one GL context record for the frame's many binds
    kv::RenderLayer& display = *kv::getRenderLayer(kv::layerDisplay, false);
    // A world drawn straight into the window clears it itself.
    if (!(worldView.textureRef && display.target && worldCoversTarget(worldView, *display.target)))
        display.clear(sf::Color::Black);
    kv::resizeLayerTextures();
    drawWorld();
    // The debug overlay covers only the part of the world currently visible.
    if (session.physicsDebug) {
        const sf::FloatRect visible = visibleWorldRect(worldView.scroll, worldView.pixelSize, worldView.worldRenderScale);
        drawPhysicsDebug(visible);
    }
    // All that follows is interface, drawn over the lit world.
    kv::composeWorld(0);
    drawHud(session.mapViewOpen);
    if (game.paused)
        drawPausedPicture();
    if (session.consoleOpen)
        kv::Console::draw();
    if (session.audioPanelOpen)
        drawAudioPanel();
    // Checked every frame, so a change of focus, console, panel or pause grabs or releases the
    // cursor before the frame is shown.
    updateCursorGrab();
    kv::displayFrame(0);
}

void tearDownGame()
{
    clearEffects();
    clearVehicleTextures();
    clearProjectiles();
    clearProjectileDrawing();
    game.gameType = NoGame;
    game.pickups.clear();
    destroyPhysicsWorld();
    kv::Audio::stopMusic();
    // The values saved at set-up are written back before kv::resetLighting runs.
    applyLighting(savedLighting);
    kv::resetLighting(); // whatever the map left, the menu is drawn in daylight
    // The render-scale hint and the in-game panel's hints must not outlive the game.
    kv::hints.clear();
}

} // namespace tvl
