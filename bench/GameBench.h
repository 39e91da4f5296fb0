#pragma once
// What the game benchmarks start from: the framework up with the game's assets, and a
// single-player game on Frontier with Ultra items that nobody can win while it is measured.
#include "app/KVCore.h"
#include "assets/GameAssets.h"
#include "frontend/Game.h"
#include "sim/GameSettings.h"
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
    tvl::gameSettings = tvl::GameSettings();
    tvl::loadGameAssets();
    if (!tvl::plantListReady) {
        tvl::clearPlants();
        tvl::plantListReady = true;
    }
    tvl::GameStartSettings settings;
    settings.tokensCount = 1000000;
    settings.skillLevel = 1;
    settings.itemsDensity = 4; // Ultra
    if (!tvl::setUpGame(tvl::SinglePlayerGame, "Frontier.map", &settings)) {
        std::fprintf(stderr, "%s: the game did not start\n", name);
        return false;
    }
    return true;
}

} // namespace bench
