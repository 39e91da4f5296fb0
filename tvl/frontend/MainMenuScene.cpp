/*
 * Drives the title-screen scene: a main menu whose rows open the game's windows, and a
 * map-selection carousel for single-player games. A state of 0 runs and draws the menu, and any
 * other state runs and draws the carousel; update and draw use the same split. Every window or
 * game started from here comes back through returnedFromLoop, which allows the menu music again,
 * refreshes the carousel texts and rests the menu pointer. drawMapSelection sets the carousel's
 * hit rectangles, so updateMapSelection tests clicks against the rectangles of the previous frame.
 * The menu and the carousel are each logged as shown only after they have been drawn.
 */
#include "frontend/MainMenuScene.h"

#include "app/Compositor.h"
#include "app/WindowLog.h"
#include "assets/GameAssets.h"
#include "audio/Audio.h"
#include "core/FrameUpdate.h"
#include "core/Framework.h"
#include "core/Input.h"
#include "core/Keyboard.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/Theme.h"
#include "dialogs/AudioPanelModal.h"
#include "dialogs/DisplayModeDialog.h"
#include "frontend/GameLoop.h"
#include "frontend/GameSession.h"
#include "frontend/GameSettingsWindow.h"
#include "frontend/HostWindow.h"
#include "frontend/JoinWindow.h"
#include "frontend/MapCarousel.h"
#include "frontend/PlayerOptionsWindow.h"
#include "graphics/DrawPrimitives.h"
#include "graphics/MessageDisplay.h"
#include "graphics/RenderLayers.h"
#include "graphics/Text.h"
#include "platform/FileSystem.h"
#include "sim/GameSettings.h"
#include "sim/ProgramState.h"
#include "ui/Console.h"

#include <SFML/Window/Keyboard.hpp>

#include <iterator>

namespace tvl {

namespace {

// A menu row: its caption, an icon index for the menu, and the hint shown for it.
struct MenuRow {
    const char* caption;
    int icon;
    const char* hint;
};

// Values match indexes into menuRows. updateMainMenu relies on choiceHost through choiceHelp being
// contiguous.
enum MenuChoice {
    choiceSinglePlayer,
    choiceHost,
    choiceJoin,
    choicePlayerOptions,
    choiceAudioPanel,
    choiceVideoOptions,
    choiceHelp,
    choiceExit,
};

// Order must match MenuChoice, because rows are added in this order and the chosen index is read
// as a MenuChoice.
const MenuRow menuRows[] = {
    {"New Single Player Game", 111, "Begin a new single player game."},
    {"Host Network Server", 141, "Begin a new network game playing as a listening server."},
    {"Connect to Server", 19, "Connect to server as a network client."},
    {"Player Options", 102, "Set network player name and colour."},
    {"Audio Panel", 144, "Open the Audio Panel."},
    {"Video Options", 167, "Change display resolution."},
    {"Help", 122, "View the readme file."},
    {"Exit Game", 38, "Exit to OS."},
};

// The carousel's name in the log.
const char* const mapSelectionName = "Map Selection";

// The carousel's pulsing highlight, shared by every draw.
float highlightLevel = 0;
// The highlight's direction, stepped with highlightLevel by stepHighlight in draw.
bool highlightRising = true;

const sf::Color plainColour(150, 150, 150, 255);

sf::Color highlightColour()
{
    // Brightens the grey with the level; for example, 0 gives 150 and 0.5 gives 200.
    const auto grey = static_cast<sf::Uint8>(150.0f + 100.0f * highlightLevel);
    return sf::Color(grey, grey, grey, 255);
}

sf::Vector2f viewSize()
{
    return kv::renderWindow->getView().getSize();
}

bool pointerIn(const MainMenuScene::HitRect& r)
{
    // An empty rectangle is never hit, so rectangles reset to {} ignore the pointer.
    return r.width > 0 && r.height > 0 && kv::Mouse::isInRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

bool clickedIn(const MainMenuScene::HitRect& r)
{
    // Needs a left click this frame and input focus, as well as the pointer inside.
    return kv::leftClicked && kv::input.focus && pointerIn(r);
}

MainMenuScene::HitRect toHitRect(const sf::FloatRect& r)
{
    return {r.left, r.top, r.width, r.height};
}

void drawCentred(const std::string& text, float y, uint32_t size)
{
    // Centres on the view; for example, 300-pixel text in a 1024-wide view starts at x = 362.
    const float x = (viewSize().x - kv::textWidth(*kv::osdFont, size, text)) / 2.0f;
    kv::drawText(kv::layerUI, {x, y}, sf::Color::White, text, *kv::osdFont, size);
}

} // namespace

MainMenuScene::MainMenuScene()
    : menuMusicPath(std::string(menuMusicFolder) + menuMusicFilename)
{
    clearColour = sf::Color(0, 0, 0, 255);
    // These sound names are set globally, for the menus to use.
    kv::menuMoveSoundName = "mmove";
    kv::menuSelectSoundName = "mselect";
    kv::menuCancelSoundName = "mcancel";
    mainMenu.create("Menu", kv::getAppNameAndVersion(), kv::appWebsite);
    mainMenu.setFooterText(kv::appCredits);
    // Items are added in menuRows order, so the menu's chosen index equals the MenuChoice value.
    for (const MenuRow& row : menuRows)
        mainMenu.addItem(row.caption, row.icon, row.hint);

    background.load(menuBackgroundPath);
    // With the origin at the centre, each position given to the dot is its centre.
    dot.setRadius(3);
    dot.setPointCount(16);
    dot.setOrigin(3, 3);
}

MainMenuScene::~MainMenuScene()
{
    mainMenu.destroyItems();
}

void MainMenuScene::update(float dt)
{
    // The first frame is shown before start-up loads the game's assets (their textures are
    // then made a slice a frame) and before the music starts.
    if (drawnOnce) {
        // Runs only after the first draw, so start-up shows a frame before the assets load.
        advanceGameAssets();
        // The menu music comes back whenever nothing plays (after every game). One that does
        // not start is tried again only once a game or a window has run.
        if (!menuMusicFailed && kv::Audio::musicStatus() != sf::SoundSource::Playing) {
            // A failure sets menuMusicFailed, which blocks retries until returnedFromLoop clears
            // it; the menu is then logged as shown again on its next draw.
            menuMusicFailed = !kv::Audio::playMusic(menuMusicPath);
            mainMenuToAnnounce = true;
        }
    }

    // State 0 is the main menu; any other value is the carousel.
    if (state == 0) {
        mainMenu.update(dt);
        updateMainMenu();
    } else {
        updateMapSelection();
    }
}

void MainMenuScene::returnedFromLoop()
{
    menuMusicFailed = false;
    refreshCarouselTexts();
    // Where the window or the game left the pointer, it did not move over the menu.
    kv::restCoolMenuPointer();
}

void MainMenuScene::updateMainMenu()
{
    // Cancelling the menu asks the scene manager to quit; the flags are reset so this is seen only
    // once.
    if (mainMenu.cancelled) {
        mainMenu.cancelled = false;
        mainMenu.chosen = -1;
        kv::SceneManager::quitRequested = true;
        return;
    }
    const int choice = mainMenu.chosen;
    // The choice is consumed here, so it is handled in one frame only.
    mainMenu.chosen = -1;
    if (choice >= 0 && choice < static_cast<int>(std::size(menuRows))) {
        kv::writeLog(std::string("Menu: ") + menuRows[choice].caption);
        finishGameAssets(); // the windows and the carousel show the maps and the game's pictures
    }
    // Only the rows that open a window over the menu keep a finished frame for that window to dim;
    // Single Player and Exit do not.
    if (choice >= choiceHost && choice <= choiceHelp)
        keepMenuForBackdrop();
    switch (choice) {
    case choiceSinglePlayer:
        if (mapList.mapListEntries.empty()) {
            kv::printMessage("No maps found");
            break;
        }
        state = 1;
        kv::Keyboard::windowOpens(); // the carousel takes what is pressed from now on
        // The preview loads lazily the first time the carousel opens; selectMap reloads it after
        // that.
        if (!previewLoaded)
            loadPreview();
        refreshCarouselTexts();
        // Told once drawn: until then its hit rectangles are empty and a click finds nothing.
        mapSelectionToAnnounce = true;
        break;
    case choiceHost:
        hostServerWindow();
        // Each window returns here, so the music, the carousel texts and the pointer are reset
        // after every one.
        returnedFromLoop();
        break;
    case choiceJoin:
        newClientNetworkGame();
        returnedFromLoop();
        break;
    case choicePlayerOptions:
        playerOptionsWindow();
        returnedFromLoop();
        break;
    case choiceAudioPanel:
        kv::AudioPanel::showModal();
        returnedFromLoop();
        break;
    case choiceVideoOptions:
        showVideoOptions();
        returnedFromLoop();
        break;
    case choiceHelp:
        showDocumentation();
        returnedFromLoop();
        break;
    case choiceExit:
        kv::SceneManager::quitRequested = true;
        break;
    default:
        break;
    }
}

void MainMenuScene::keepMenuForBackdrop()
{
    // The window dims the frame last shown, which may have caught the hint mid-slide (or the
    // row a click chose in this very update unlit) and would keep it so while the window is open.
    mainMenu.finishHintSlide();
    // Redraws the whole menu and keeps that frame as the backdrop for the window about to open.
    drawBackground();
    mainMenu.draw();
    kv::keepDrawnFrame();
}

void MainMenuScene::showVideoOptions()
{
    // Read before the mode change, because the mode change may affect emulation.
    const bool wasEmulating = kv::emulatingResolution;
    kv::DisplayModeChoice mode;
    // The dialog starts from 1024 by 768 fullscreen.
    mode.width = 1024;
    mode.height = 768;
    mode.windowed = false;
    // Only a dialog result of 1 applies the mode.
    if (kv::showDisplayModeDialog(mode) != 1)
        return;
    kv::KVCore::setDisplayMode(static_cast<int>(mode.width), static_cast<int>(mode.height), 32, mode.windowed);
    if (wasEmulating) {
        // The settings hold the size asked for; the view size in use was widened to the old
        // window's shape and would drift with every change.
        kv::renderWindow->setView(kv::renderWindow->getDefaultView());
        kv::emulatingResolution = false;
        // Re-emulates at the sizes held in the settings, over the default view restored above.
        kv::KVCore::emulateResolution(kv::settings.emulatedWidth, kv::settings.emulatedHeight, 0, false);
    }
    // Everything laid out against the old view size is laid out again for the new mode.
    kv::setMessagesOrigin();
    kv::Console::updateLayout();
    kv::AudioPanel::resetButtons();
    kv::AudioPanel::build();
    mainMenu.updateLayout();
}

void MainMenuScene::updateMapSelection()
{
    const int count = static_cast<int>(mapList.mapListEntries.size());
    // With no maps, the carousel falls back to the menu.
    if (count == 0) {
        state = 0;
        return;
    }
    if (kv::Keyboard::keyPressed(sf::Keyboard::Escape, true) || clickedIn(backRect)) {
        state = 0;
        kv::Keyboard::windowCloses(); // an Escape held on is not the menu's
        kv::restCoolMenuPointer();
        kv::logWindowClosed(mapSelectionName);
        return;
    }
    if (kv::Keyboard::keyPressed(sf::Keyboard::Enter, true) || kv::Keyboard::keyPressed(sf::Keyboard::Space, true) ||
        clickedIn(previewRect)) {
        startSelectedMap();
        // The game has already returned through returnedFromLoop inside startSelectedMap; this
        // only leaves the carousel.
        state = 0;
        kv::logWindowClosed(mapSelectionName);
        return;
    }
    int step = 0;
    if (kv::Keyboard::keyPressedOrRepeated(sf::Keyboard::Left, true) || clickedIn(previousRect))
        step = -1;
    // Checked after Left, so Right wins when both fire in the same frame.
    if (kv::Keyboard::keyPressedOrRepeated(sf::Keyboard::Right, true) || clickedIn(nextRect))
        step = 1;
    // Once per tick, so a fast spin counts every notch and a frame between ticks none twice.
    if (step == 0 && kv::pollerTicked && kv::input.focus)
        step = wheelStep(kv::mouseWheelDelta);
    // The wheel is used only when no key or arrow gave a step.
    if (step != 0)
        selectMap(step < 0 ? prevMap(selectedMap, count) : nextMap(selectedMap, count));

    if (clickedIn(setupRect)) {
        // The settings window may change skill, tokens and density; returnedFromLoop refreshes the
        // panel's texts with the new values.
        gameSettingsWindow();
        returnedFromLoop();
    }
}

void MainMenuScene::startSelectedMap()
{
    GameStartSettings start;
    // The single-player start takes its options from the program's game settings.
    start.tokensCount = program.gameSettings.tokensCount;
    start.skillLevel = program.gameSettings.skillLevel;
    start.itemsDensity = program.gameSettings.itemsDensity;
    // A copy: the game may not outlive a change of the list, but the name must outlive the game.
    const std::string mapFile = mapList.mapListEntries[static_cast<size_t>(selectedMap)].mapFilename;
    playGame(1, mapFile, start);
    returnedFromLoop();
}

void MainMenuScene::selectMap(int index)
{
    // The index is stored even when out of range; the log is skipped, and loadPreview then leaves
    // the preview empty.
    selectedMap = index;
    if (selectedMap >= 0 && static_cast<size_t>(selectedMap) < mapList.mapListEntries.size())
        kv::writeLog("Map: " + mapList.mapListEntries[static_cast<size_t>(selectedMap)].title);
    loadPreview();
    refreshCarouselTexts();
}

void MainMenuScene::loadPreview()
{
    // The rectangle and texture are reset first, so an invalid index or a failed load leaves an
    // empty preview that cannot be clicked.
    previewRect = {};
    preview = sf::Texture();
    // Set even on failure, so opening the carousel again does not retry the load.
    previewLoaded = true;
    if (selectedMap < 0 || static_cast<size_t>(selectedMap) >= mapList.mapListEntries.size())
        return;
    const std::string path = previewPath(mapList.mapListEntries[static_cast<size_t>(selectedMap)].mapFilename);
    if (!preview.loadFromFile(kv::resolvePath(path)))
        preview = sf::Texture();
    preview.setSmooth(true);
    previewSprite.setTexture(preview, true);
}

void MainMenuScene::refreshCarouselTexts()
{
    // With an invalid index, the texts keep their old values.
    if (selectedMap < 0 || static_cast<size_t>(selectedMap) >= mapList.mapListEntries.size())
        return;
    const MapListEntry& map = mapList.mapListEntries[static_cast<size_t>(selectedMap)];
    titleText = map.title;
    infoText = mapInfoLine(map.width, map.height, map.musicFilename, mapList.defaultMusicFilename);
    skillText = "Skill: " + skillName(program.gameSettings.skillLevel);
    tokensText = "Tokens: " + std::to_string(program.gameSettings.tokensCount);
    densityText = "Items Density: " + itemsDensityName(program.gameSettings.itemsDensity);
}

void MainMenuScene::draw(float dt)
{
    // Setting this lets update start advancing assets and playing music from the next frame.
    drawnOnce = true;
    stepHighlight(highlightLevel, highlightRising, dt);
    drawBackground();
    if (state == 0) {
        mainMenu.draw();
        // Told once drawn, as the program starts and after every game.
        if (mainMenuToAnnounce) {
            kv::logWindowShown("Main Menu", {{0, 0}, viewSize()});
            mainMenuToAnnounce = false;
        }
    } else if (!mapList.mapListEntries.empty()) {
        drawMapSelection();
        if (mapSelectionToAnnounce) {
            kv::logWindowShown(mapSelectionName, {{0, 0}, viewSize()});
            mapSelectionToAnnounce = false;
        }
    }
}

void MainMenuScene::drawBackground()
{
    kv::drawFullScreenTexture(background.texture);
    // The rest is interface over the picture: straight onto the display.
    kv::composeWorld(0);
}

void MainMenuScene::drawArrow(kv::sfSprite& sprite, const sf::Vector2f& position, float scale, float rotation,
                              HitRect& rect)
{
    sprite.setPosition(position);
    sprite.setRotation(rotation);
    sprite.setScale(scale, scale);
    // Hover is tested at the base scale, before the enlargement; the stored rectangle is taken
    // after scaling, so clicks use the enlarged bounds.
    const bool hovered = pointerIn(toHitRect(sprite.getGlobalBounds()));
    if (hovered)
        sprite.setScale(scale * 1.1f, scale * 1.1f);
    sprite.setColor(hovered ? highlightColour() : plainColour);
    rect = toHitRect(sprite.getGlobalBounds());
    kv::getRenderLayer(kv::layerUI, false)->draw(sprite);
}

SetupPanelColours setupPanelColours(bool hovered)
{
    SetupPanelColours colours;
    // Only the background and text change on hover; the heading and rule keep their defaults.
    if (hovered) {
        colours.back = kv::theme.clCoolMenuItemBackSelected;
        colours.text = kv::theme.clCoolMenuItemTextSelected;
    }
    return colours;
}

void MainMenuScene::drawMapSelection()
{
    const sf::Vector2f view = viewSize();
    kv::RenderLayer* ui = kv::getRenderLayer(kv::layerUI, false);
    // Global text-outline settings for the carousel's text, reset at the end of this method.
    kv::textOutlineThickness = 0.75f;
    kv::textOutlineColour = sf::Color::Black;

    // Dims the whole view behind the carousel.
    kv::drawRect({0, 0}, view, kv::theme.clDialogBlurBack, true, 0);
    drawCentred(titleText, 55, 32);
    drawCentred(infoText, 105, 16);

    // The preview, centred, outlined brighter while the pointer is over it.
    const sf::Vector2f fitted = fitPreview(preview.getSize(), view);
    if (fitted.x > 0 && fitted.y > 0) {
        const sf::Vector2f topLeft((view.x - fitted.x) / 2.0f, (view.y - fitted.y) / 2.0f);
        previewSprite.setPosition(topLeft);
        // Scales the texture to the fitted size on each axis, for example 512 pixels fitted into
        // 384 gives 0.75.
        previewSprite.setScale(fitted.x / static_cast<float>(preview.getSize().x),
                               fitted.y / static_cast<float>(preview.getSize().y));
        previewSprite.setColor(sf::Color::White);
        ui->draw(previewSprite);
        previewRect = {topLeft.x, topLeft.y, fitted.x, fitted.y};
        kv::drawRect(topLeft, fitted, pointerIn(previewRect) ? highlightColour() : plainColour, false, 4.0f);
    } else {
        previewRect = {};
    }

    // One dot per map, the selected one bright.
    const int count = static_cast<int>(mapList.mapListEntries.size());
    for (int i = 0; i < count; i++) {
        // Dots are 22 pixels apart and centred; for example, 3 maps in a 1024 view sit at x = 490,
        // 512 and 534.
        dot.setPosition(view.x / 2.0f - static_cast<float>(count - 1) * 11.0f + 22.0f * static_cast<float>(i), 17);
        dot.setFillColor(i == selectedMap ? sf::Color(255, 255, 255, 192) : sf::Color(128, 128, 128, 128));
        ui->draw(dot);
    }

    // The Game Setup panel.
    setupRect = {view.x / 2.0f - 175.0f, view.y - 140.0f, 350.0f, 120.0f};
    const sf::Vector2f panel(setupRect.x, setupRect.y);
    const SetupPanelColours colours = setupPanelColours(pointerIn(setupRect));
    kv::drawRect(panel, {setupRect.width, setupRect.height}, colours.back, true, 0);
    kv::drawText(kv::layerUI, panel + sf::Vector2f(10, 10), colours.heading, "Game Setup", *kv::osdFont, 16);
    const float lineY = panel.y + 34.0f;
    kv::drawLine({panel.x, lineY}, {panel.x + setupRect.width, lineY}, colours.rule, 2.0f);
    kv::drawText(kv::layerUI, {panel.x + 10, lineY + 12}, colours.text, skillText, *kv::osdFont, 16);
    kv::drawText(kv::layerUI, {panel.x + 10, lineY + 36}, colours.text, tokensText, *kv::osdFont, 16);
    kv::drawText(kv::layerUI, {panel.x + 10, lineY + 60}, colours.text, densityText, *kv::osdFont, 16);

    // The same arrow sprite serves both sides: rotated 180 degrees for previous and unrotated for
    // next, each at half scale.
    drawArrow(menuCarouselArrowSprite(), {100, view.y / 2.0f}, 0.5f, 180, previousRect);
    drawArrow(menuCarouselArrowSprite(), {view.x - 100, view.y / 2.0f}, 0.5f, 0, nextRect);
    drawArrow(menuBackButtonSprite(), {view.x - 70, 70}, 1.0f, 0, backRect);

    // Restores the outline settings so text drawn later is not outlined.
    kv::textOutlineThickness = 0;
    kv::textOutlineColour = sf::Color::Black;
}

} // namespace tvl
