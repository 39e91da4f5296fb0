// One fixed game frame as a PNG, the same on every run: Frontier.map at 1280 x 720
// with the Ultra pickups, the local player firing and smoke, fire and debris spawned around it
// (as game_frame's last case) for a number of frames of exactly 1/60 s, then the program's own
// screenshot of the last one. Two builds' shots differ only where their drawing differs.
// The clock and the calendar are this program's (a frozen time a frame advances), and the
// random generators are seeded with a fixed number:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/game_shot build/game out.png [frames]
#include "BenchSupport.h"
#include "GameBench.h"

#include "app/Compositor.h"
#include "app/KVCore.h"
#include "assets/GameAssets.h"
#include "core/FrameUpdate.h"
#include "core/Random.h"
#include "frontend/Game.h"
#include "frontend/GameLoop.h"
#include "sim/Player.h"
#include "view/Effects.h"


#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The monotonic clock stands still between frames; the program moves it.
long long fakeNanoseconds = 1000000000LL;

} // namespace

extern "C" {

int clock_gettime(clockid_t clock, struct timespec* out)
{
    if (clock == CLOCK_MONOTONIC || clock == CLOCK_MONOTONIC_RAW) {
        out->tv_sec = static_cast<time_t>(fakeNanoseconds / 1000000000LL);
        out->tv_nsec = static_cast<long>(fakeNanoseconds % 1000000000LL);
        return 0;
    }
    using Real = int (*)(clockid_t, struct timespec*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "clock_gettime"));
    return real(clock, out);
}

time_t time(time_t* out)
{
    const time_t fixed = 1700000000;
    if (out)
        *out = fixed;
    return fixed;
}

} // extern "C"

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    if (argc < 3) {
        std::fprintf(stderr, "usage: game_shot GAME_FOLDER OUT.png [FRAMES]\n");
        return 2;
    }
    const fs::path game = fs::absolute(argv[1]);
    const fs::path out = fs::absolute(argv[2]);
    const int frames = argc > 3 ? std::atoi(argv[3]) : 90;
    const fs::path scratch = bench::enterScratchGameFolder(game, "tvl-bench-shot", 1280, 720);

    kv::seedRandomGenerators(20240601);
    if (!bench::startFrontierGame("game_shot", [] { kv::seedRandomGenerators(20240601); }))
        return 1;

    uint32_t scatter = 12345;
    const auto around = [&scatter](sf::Vector2f centre) {
        scatter = scatter * 1664525u + 1013904223u;
        const float dx = static_cast<float>(scatter >> 16 & 1023) - 512.0f;
        scatter = scatter * 1664525u + 1013904223u;
        const float dy = static_cast<float>(scatter >> 16 & 511) - 256.0f;
        return centre + sf::Vector2f(dx, dy);
    };
    for (int i = 0; i < frames && !tvl::game.gameEnded; i++) {
        fakeNanoseconds += 1000000000LL / 60;
        tvl::Player& me = *tvl::localPlayer();
        if (me.gunShots < 1)
            me.useItem(tvl::Gun);
        if (!me.droneActive)
            me.useItem(tvl::Drone);
        if (i % 60 == 30)
            me.useItem(tvl::Missile);
        const sf::Vector2f centre(me.x, me.y);
        const sf::Vector2f drift(0.5f, -1.0f), puff(24, 24), spark(4, 4), sparkMax(96, 96);
        const sf::Color grey(120, 120, 120, 255);
        const tvl::Colour orange(255, 160, 40, 255);
        for (int j = 0; j < 20; j++) {
            tvl::spawnSmoke(around(centre), {.velocity = drift, .size = puff, .colour = grey});
            tvl::spawnFire(around(centre), {.height = static_cast<float>(j % 12), .size = puff});
        }
        for (int j = 0; j < 4; j++) {
            tvl::spawnDebris({.position = around(centre),
                              .velocity = drift,
                              .size = spark,
                              .maxSize = sparkMax,
                              .colour = orange,
                              .growthRate = 60.0f,
                              .alphaScale = 1.0f});
        }
        kv::screenshotRequested = i == frames - 1;
        tvl::simulateGameFrame(1.0f / 60.0f);
        tvl::drawGameFrame();
    }

    bool saved = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch))
        if (entry.path().filename().string().rfind("screenshot_", 0) == 0) {
            fs::copy_file(entry.path(), out, fs::copy_options::overwrite_existing);
            saved = true;
        }

    bench::endFrontierGame();
    fs::current_path(game);
    fs::remove_all(scratch);
    if (!saved) {
        std::fprintf(stderr, "game_shot: no screenshot was written\n");
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
