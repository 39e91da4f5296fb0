// How fast the computer player collects tokens at different frame rates: headless games of the
// computer alone on each map, stepped with simulated frame times of 1/30, 1/60 and 1/144 s. It
// prints tokens per minute of game time for each, the spread between the rates, and the longest
// wait for a token. No window: run it with the runtime tree, computer_player build/game [minutes]
#include "core/Angle.h"
#include "core/Random.h"
#include "frontend/Game.h"
#include "sim/GameRules.h"
#include "sim/GameState.h"
#include "sim/Map.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"

#include "BenchSupport.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace tvl;

// One frame rate's result on one map: tokens per minute of game time over all its games together,
// and the longest gap between tokens seen in any of them.
struct Run {
    double tokensPerMinute = 0;
    double longestWait = 0; // seconds
};

// Games of gameSeconds each until minutes of play have passed, all at one frame time.
Run playComputerAlone(sf::Vector2u mapTiles, float frameTime, double minutes, unsigned seed)
{
    const float gameSeconds = 180.0f;
    // Whole games that fill the requested minutes, rounded to the nearest and never fewer than
    // one: 600 minutes gives 36000 / 180 = 200 games, while 1 minute gives 0.33 + 0.5, truncated
    // to 0 and raised to 1.
    const int games = std::max(1, static_cast<int>(minutes * 60.0 / gameSeconds + 0.5));
    long tokens = 0;
    double longest = 0;
    for (int g = 0; g < games; ++g) {
        // The ship and token sizes are read before the reset and written back after it, so every
        // game uses the sizes main read from the pictures.
        const sf::Vector2f imageShip = program.gameImageSizes.ship, imageToken = program.gameImageSizes.token;
        game = GameState{};
        game.gameType = SinglePlayerGame;
        // Each game gets its own seed: rate seed 1000 and game 5 give 1000005, so games stay
        // distinct while there are fewer than 1000 of them.
        game.random = seededRandom(seed * 1000u + static_cast<unsigned>(g));
        program.loadedMap.mapWidth = static_cast<int>(mapTiles.x);
        program.loadedMap.mapHeight = static_cast<int>(mapTiles.y);
        // 16 world units per tile: a 256 x 256 map is 4096 x 4096.
        program.loadedMap.mapWorldSize = sf::Vector2f(mapTiles.x * 16.0f, mapTiles.y * 16.0f);
        program.gameImageSizes.ship = imageShip;
        program.gameImageSizes.token = imageToken;
        auto computer = addPlayer(Colour(255, 0, 0), "Computer", true);
        // A failed player add ends the whole run with zeros, which main then reports as 0 tokens a
        // minute.
        if (!computer)
            return {};
        placeToken(randomMapPosition(program.gameImageSizes.token.x * 0.5f));
        const sf::Vector2f start = randomMapPosition(computer->radius);
        computer->x = start.x;
        computer->y = start.y;
        // A random heading in degrees, turned into radians and wrapped.
        computer->angle = kv::wrapRadians(kv::randomFloat(game.random, 0.0f, 360.0f) * kv::degreesToRadians);

        // Steps per game, truncated: 5400 at 1/30 s, 10800 at 1/60 s and about 25920 at 1/144 s.
        const int frames = static_cast<int>(gameSeconds / frameTime);
        int lastToken = 0;
        for (int frame = 0; frame < frames; ++frame) {
            // A token is noticed by the counter rising across a step; the wait is counted in
            // frames since the last token times the frame time, e.g. frames 120 to 600 at 1/60 s
            // give 8 s.
            const int before = computer->tokens;
            stepGame(frameTime, PlayerInput{});
            // Nothing here reads the step's events; they are emptied after every step.
            game.events.clear();
            if (computer->tokens != before) {
                longest = std::max(longest, (frame - lastToken) * static_cast<double>(frameTime));
                lastToken = frame;
            }
        }
        // The stretch after the last token up to the game's end counts as a wait too, so a game
        // without tokens reports the full 180 s.
        longest = std::max(longest, (frames - lastToken) * static_cast<double>(frameTime));
        tokens += computer->tokens;
    }
    clearPlayers();
    game = GameState{};
    // Tokens over the played minutes: 6000 tokens in 200 games of 3 minutes each give 10 a minute.
    return {tokens / (games * gameSeconds / 60.0), longest};
}

// Gives a zero size when the picture cannot be loaded, which main's check below rejects.
sf::Vector2f pictureSize(const char* path)
{
    sf::Image image;
    if (!image.loadFromFile(path))
        return {};
    return {static_cast<float>(image.getSize().x), static_cast<float>(image.getSize().y)};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: computer_player GAME-FOLDER [MINUTES-PER-RATE]\n");
        return 2;
    }
    std::filesystem::current_path(argv[1]);
    // At least one minute per rate; a non-numeric argument reads as 0 and becomes 1.
    const double minutes = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 600.0;
    // The sizes the game reads from its image table; the pictures alone need no window.
    program.gameImageSizes.ship = pictureSize("base/images/Ship03.png");
    program.gameImageSizes.token = pictureSize("base/images/Token.png");
    if (program.gameImageSizes.ship.x <= 0 || program.gameImageSizes.token.x <= 0) {
        std::fprintf(stderr, "computer_player: the ship or token picture is missing under base/images\n");
        return 1;
    }

    std::vector<std::string> maps;
    for (const auto& entry : std::filesystem::directory_iterator("base/Maps"))
        if (entry.path().extension() == ".map")
            maps.push_back(entry.path().filename().string());
    // Sorted, so the rows come out in the same order on every run whatever the directory's order.
    std::sort(maps.begin(), maps.end());
    if (maps.empty()) {
        std::fprintf(stderr, "computer_player: no maps in base/Maps\n");
        return 1;
    }

    const float rates[] = {30.0f, 60.0f, 144.0f};
    std::printf("machine: %s\n", bench::cpuModel().c_str());
    const GameImageSizes& sizes = program.gameImageSizes;
    std::printf("%.0f minutes of game time per map and rate, ship %.0fx%.0f, token %.0fx%.0f px\n", minutes,
                sizes.ship.x, sizes.ship.y, sizes.token.x, sizes.token.y);
    std::printf("%-16s %11s %13s %13s %13s %8s %12s\n", "map", "tiles", "tokens/min@30", "tokens/min@60",
                "tokens/min@144", "spread", "longest wait");
    double worstSpread = 0;
    double totals[3] = {0, 0, 0};
    for (const std::string& map : maps) {
        const sf::Vector2u tiles = readMapSize(map);
        if (tiles.x == 0 || tiles.y == 0)
            continue;
        Run runs[3];
        double longest = 0;
        for (int r = 0; r < 3; ++r) {
            // Each rate has its own base seed (1000, 1001, 1002), the same for every map.
            runs[r] = playComputerAlone(tiles, 1.0f / rates[r], minutes, 1000u + static_cast<unsigned>(r));
            totals[r] += runs[r].tokensPerMinute;
            longest = std::max(longest, runs[r].longestWait);
        }
        const double lo = std::min({runs[0].tokensPerMinute, runs[1].tokensPerMinute, runs[2].tokensPerMinute});
        const double hi = std::max({runs[0].tokensPerMinute, runs[1].tokensPerMinute, runs[2].tokensPerMinute});
        // Spread as a percentage of the slowest rate: 10, 11 and 12 tokens a minute give (12 - 10)
        // / 10 = 20%. When the slowest is zero it counts as 100%.
        const double spread = lo > 0 ? (hi - lo) / lo * 100.0 : 100.0;
        worstSpread = std::max(worstSpread, spread);
        char size[32];
        std::snprintf(size, sizeof size, "%ux%u", tiles.x, tiles.y);
        std::printf("%-16s %11s %13.2f %13.2f %14.2f %7.1f%% %11.1fs\n", map.c_str(), size, runs[0].tokensPerMinute,
                    runs[1].tokensPerMinute, runs[2].tokensPerMinute, spread, longest);
    }
    // Averages are divided by every map file found, including any skipped for a zero size.
    std::printf("all maps: %.2f, %.2f, %.2f tokens/min at 30, 60, 144 frames/s; worst spread %.1f%% (goal: at most "
                "15%%)\n",
                totals[0] / maps.size(), totals[1] / maps.size(), totals[2] / maps.size(), worstSpread);
    return 0;
}
