#pragma once
// What the game benchmarks start from: the framework up with the game's assets, and a
// single-player game on Frontier with Ultra items that nobody can win while it is measured.
#include "app/KVCore.h"
#include "assets/GameAssets.h"
#include "assets/Images.h"
#include "audio/Audio.h"
#include "frontend/Game.h"
#include "sim/GameSettings.h"
#include "sim/Map.h"
#include "sim/ProgramState.h"
#include "view/Effects.h"

#include <imgui.h>

#include <cstdio>
#include <functional>

namespace bench {

// false after a line on stderr naming the benchmark. afterInit runs once the framework is up,
// before anything is loaded.
inline bool startFrontierGame(const char* name, const std::function<void()>& afterInit = {})
{
    if (!kv::KVCore::init()) {
        std::fprintf(stderr, "%s: the framework did not start\n", name);
        return false;
    }
    if (afterInit)
        afterInit();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    tvl::program.gameSettings = tvl::GameSettings();
    tvl::loadGameAssets();
    if (!tvl::effects.plantListReady) {
        tvl::clearPlants();
        tvl::effects.plantListReady = true;
    }
    tvl::GameStartSettings settings;
    settings.tokensCount = 1000000;
    settings.skillLevel = 1;
    settings.itemsDensity = 4; // Ultra
    if (!tvl::setUpGame(tvl::SinglePlayerGame, "Frontier.map", settings)) {
        std::fprintf(stderr, "%s: the game did not start\n", name);
        return false;
    }
    return true;
}

// The program's own end, and the music streams released here: without an audio device the
// framework keeps them to exit, where their destructor writes to SFML's error stream after it
// is gone.
inline void endFrontierGame()
{
    tvl::tearDownGame();
    kv::Audio::stopAll();
    kv::Audio::shutdown();
    tvl::clearMapList();
    tvl::unloadMap();
    tvl::resetImageTables();
    tvl::clearPlants();
    tvl::effects.plantListReady = false;
    kv::KVCore::shutdown();
}

} // namespace bench
