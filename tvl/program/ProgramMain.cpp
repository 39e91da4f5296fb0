#include "program/ProgramMain.h"

#include "app/Compositor.h"
#include "app/KVCore.h"
#include "assets/GameAssets.h"
#include "assets/Images.h"
#include "audio/Audio.h"
#include "core/FrameUpdate.h"
#include "core/Scene.h"
#include "core/Settings.h"
#include "dialogs/AudioPanelModal.h"
#include "dialogs/Dialogs.h"
#include "frontend/ConsoleCommandTable.h"
#include "frontend/GameLoop.h"
#include "frontend/MainMenuScene.h"
#include "graphics/RenderLayers.h"
#include "net/ServerBookmarks.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Startup.h"
#include "sim/GameSettings.h"
#include "sim/Map.h"
#include "view/Effects.h"

#include <imgui.h>

namespace tvl {

int programMain()
{
    using namespace kv;
    changeToProgramFolderIfNeeded();

    appName = "Torvale!";
    appVersion = "1.7";
    appCredits = "(c) 2026 The Torvale! team";
    appWebsite = "https://torvale.example.org/";
    // The game's own theme, when it ships one, replaces the framework's.
    constexpr const char* gameUiConfigPath = "base\\uiConfig.ini";
    if (fileExists(gameUiConfigPath))
        uiConfigPath = gameUiConfigPath;
    defaultSoundVolume = 90;
    defaultMusicVolume = 18;

    if (!KVCore::init()) {
        showPlainMessageBox("KVCore::init failed.", "Error");
        return 1;
    }
    kv::AudioPanel::connectDialogs();
    kv::connectCloseQuestion();
    // No ImGui settings or log file is read or written.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;

    // A save killed between its write and its rename left a temporary that no one will rename;
    // the join window is not the only place to find them.
    for (const char* written : {serverListFileName, gameSettingsFileName})
        removeStaleTemporaries(written);
    loadGameSettings();
    // Closing the window ends the program from inside the frame pump, without coming back
    // here: the settings are saved on that road too (the normal end below saves them once).
    registerOnQuitCallback(saveGameSettings);
    // A game in progress is not ended by its loop on that road: the players on the other
    // machines are told here.
    registerOnQuitCallback(endGameOnQuit);
    // The menu's first frame does not wait for the game's assets: the menu loads them once it
    // is shown, and whatever needs them first finishes them.
    deferGameAssets();
    // The console's commands reach the network, which lies above the game loop's world.
    consoleCommandRunner = runConsoleCommand;
    if (!effects.plantListReady) {
        clearPlants();
        effects.plantListReady = true;
    }

    // The menu lives for the whole run; the scene stack only points to it.
    MainMenuScene menu;
    SceneManager::setCurrentScene(&menu);

    while (!SceneManager::quitRequested) {
        float dt = frameTime;
        if (!SceneManager::currentScene) {
            SceneManager::quitRequested = true;
            break;
        }
        if (SceneManager::currentScene->clearColour != sf::Color(0, 0, 0, 0))
            getRenderLayer(layerDisplay, false)->clear(SceneManager::currentScene->clearColour);
        resizeLayerTextures();
        if (SceneManager::zeroDtNextFrame) {
            SceneManager::currentScene->update(0);
            SceneManager::zeroDtNextFrame = false;
        } else {
            SceneManager::currentScene->update(dt);
        }
        SceneManager::currentScene->draw(dt);
        displayFrame(0);
    }

    saveGameSettings();
    Audio::shutdown();
    clearMapList();
    unloadMap();
    resetImageTables();
    if (effects.plantListReady) {
        clearPlants();
        effects.plantListReady = false;
    }
    renderWindow->setView(renderWindow->getDefaultView());
    emulatingResolution = false;
    KVCore::shutdown();
    return 0;
}

} // namespace tvl
