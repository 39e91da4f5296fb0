#!/usr/bin/env python3
"""The layer check must see every road up the graph, however it is written.

A copy of the tree is configured beside the build and checked clean; then every row below is
planted in it at once (each in a file of its own, so one row cannot stand for another), the
planted sources are compiled into copies of their folders' libraries, and the check must fail
naming each row: its file and its reason.

Usage: planted_test.py SOURCE_ROOT BUILD_DIR   (BUILD_DIR configured and built)
"""
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

# What a row plants: 'top' puts lines at the top of an existing file, 'cmake' appends them to a
# CMakeLists.txt, 'source' writes a new source file (compiled into its folder's library),
# 'link' makes a symlink to the given target and includes it from a file beside it.
# kind | file | what | the line of the check's output: its start, and a text it holds
ROWS = [
    # Includes, however they are spelt or reached.
    ('top', 'tvl/sim/GameRules.cpp', '#include <SFML/Graphics.hpp>',
     'tvl/sim/GameRules.cpp: ', 'sim may not include SFML Graphics'),
    ('top', 'tvl/sim/GameObjects.cpp', '#include "../view/Effects.h"',
     'tvl/sim/GameObjects.cpp: ', 'sim may not include view'),
    ('top', 'tvl/sim/Colour.h', '#include "sim/../../kvui3/Source/core/Keyboard.h"',
     'tvl/sim/Colour.h:', 'sim may not include core/Keyboard.h'),
    ('top', 'tvl/net/Packets.cpp', '#include "view/Effects.h"',
     'tvl/net/Packets.cpp: ', 'net may not include view'),
    ('top', 'kvui3/Source/core/Random.h', '#include <SFML/Window/Keyboard.hpp>',
     'tvl/sim/GameState.cpp: ', 'sim may not include SFML Window (sim/GameState.h > core/Random.h > '
     'SFML/Window/Keyboard.hpp)'),
    # System headers off the folder's list.
    ('top', 'tvl/sim/Items.cpp', '#include <GL/gl.h>', 'tvl/sim/Items.cpp: ', 'sim may not include GL'),
    ('top', 'tvl/net/PacketReaders.cpp', '#include <X11/Xlib.h>',
     'tvl/net/PacketReaders.cpp: ', 'net may not include X11'),
    ('top', 'tvl/sim/Physics.cpp', '#include <imgui.h>', 'tvl/sim/Physics.cpp: ', 'sim may not include ImGui'),
    ('top', 'tvl/net/ServerBookmarks.cpp', '#include <AL/al.h>',
     'tvl/net/ServerBookmarks.cpp: ', 'net may not include OpenAL'),
    ('top', 'tvl/sim/Projectiles.cpp', '#include <chrono>',
     'tvl/sim/Projectiles.cpp: ', 'sim may not include a clock (chrono)'),
    ('top', 'tvl/net/UdpTransport.cpp', '#include <unistd.h>',
     'tvl/net/UdpTransport.cpp: ', 'net may not include POSIX'),
    # Behind macros: the build's own, another compiler's, a test for a header, none at all.
    ('top', 'tvl/sim/Player.cpp', '#ifdef NDEBUG\n#include "view/Effects.h"\n#endif',
     'tvl/sim/Player.cpp: ', 'sim may not include view'),
    ('top', 'tvl/net/Connect.cpp', '#ifdef __clang__\n#include <SFML/Window/Keyboard.hpp>\n#endif',
     'tvl/net/Connect.cpp:2: ', 'net may not include SFML Window'),
    ('top', 'tvl/sim/TileTable.cpp', '#if __has_include(<X11/Xlib.h>)\n#include <X11/Xlib.h>\n#endif',
     'tvl/sim/TileTable.cpp: ', 'sim may not include X11'),
    ('top', 'tvl/sim/GameEvents.cpp', '#define TVL_PLANTED "graphics/Sprite.h"\n#include TVL_PLANTED',
     'tvl/sim/GameEvents.cpp: ', 'sim may not include graphics'),
    ('top', 'tvl/net/Network.cpp', '#if 0\n#include "frontend/Game.h"\n#endif',
     'tvl/net/Network.cpp:2: ', 'net may not include frontend'),
    # The window and the clocks of the lower layers (core/WindowAndClock.h).
    ('top', 'tvl/sim/Map.cpp', '#include "core/Input.h"', 'tvl/sim/Map.cpp: ', 'sim may not include core/Input.h'),
    ('top', 'tvl/sim/GameSettings.cpp', '#include "platform/Clock.h"',
     'tvl/sim/GameSettings.cpp: ', 'sim may not include platform/Clock.h'),
    ('top', 'tvl/net/ClientReceive.cpp', '#include "core/Framework.h"',
     'tvl/net/ClientReceive.cpp: ', 'net may not include core/Framework.h'),
    # A symlink: the file would count for the folder it is linked into.
    ('link', 'tvl/sim/Lights.h', '../../kvui3/Source/graphics/Lights.h',
     'tvl/sim/Lights.h: ', 'a symlink in the layered tree'),
    ('link', 'tvl/net/gfx', '../../kvui3/Source/graphics', 'tvl/net/gfx: ', 'a symlink in the layered tree'),
    # CMake: what a folder's library links and compiles, wherever that is said.
    ('cmake', 'tvl/sim/CMakeLists.txt', 'target_link_libraries(tvl_sim PUBLIC kv_graphics)',
     'tvl_sim (sim) ', 'may not link kv_graphics (graphics)'),
    ('cmake', 'tvl/net/CMakeLists.txt', 'target_link_libraries(tvl_net PRIVATE OpenGL::GL)',
     'tvl_net (net) ', 'may not link OpenGL::GL (GL)'),
    ('cmake', 'tvl/frontend/CMakeLists.txt', 'target_link_libraries(tvl_net PUBLIC tvl_view)',
     'tvl_net (net) ', 'may not link tvl_view (view)'),
    ('cmake', 'kvui3/Source/core/CMakeLists.txt', 'target_link_libraries(kv_core PRIVATE kv_ui)',
     'kv_core (core) ', 'may not link kv_ui (ui)'),
    ('cmake', 'tvl/view/CMakeLists.txt', 'target_link_options(tvl_sim PUBLIC -lX11)',
     'tvl_sim (sim) ', 'may not link X11 (X11)'),
    ('cmake', 'tvl/assets/CMakeLists.txt',
     'target_sources(tvl_sim PRIVATE ${PROJECT_SOURCE_DIR}/tvl/view/Effects.cpp)',
     'tvl_sim (sim) ', 'compiles tvl/view/Effects.cpp, outside tvl/sim'),
    # Symbols: calls declared by hand, which link because a library below holds them.
    ('source', 'tvl/sim/PlantedKeyboard.cpp',
     'namespace sf { struct Keyboard { enum Key { A }; static bool isKeyPressed(Key key); }; }\n'
     'bool plantedKey() { return sf::Keyboard::isKeyPressed(sf::Keyboard::A); }',
     'tvl/sim/PlantedKeyboard.cpp uses sf::Keyboard::isKeyPressed', 'sim may not use SFML Window'),
    ('source', 'tvl/sim/PlantedSteadyClock.cpp',
     'namespace kv { double steadySeconds(); }\ndouble plantedClock() { return kv::steadySeconds(); }',
     'tvl/sim/PlantedSteadyClock.cpp uses kv::steadySeconds()', 'sim may not use the clock'),
    ('source', 'tvl/sim/PlantedLibcClock.cpp',
     'extern "C" int clock_gettime(int, void*);\nint plantedTime() { char t[16]; return clock_gettime(1, t); }',
     'tvl/sim/PlantedLibcClock.cpp uses clock_gettime', 'sim may not read a clock'),
    ('source', 'tvl/sim/PlantedDisplay.cpp',
     'extern "C" void* XOpenDisplay(const char*);\nvoid* plantedDisplay() { return XOpenDisplay(nullptr); }',
     'tvl/sim/PlantedDisplay.cpp uses XOpenDisplay', 'sim may not use X11'),
    ('source', 'tvl/sim/PlantedSound.cpp',
     'extern "C" void alGenSources(int, unsigned*);\nvoid plantedSound(unsigned* s) { alGenSources(1, s); }',
     'tvl/sim/PlantedSound.cpp uses alGenSources', 'sim may not use OpenAL'),
    ('source', 'tvl/sim/PlantedEffects.cpp',
     'namespace tvl { void clearEffects(); }\nvoid plantedEffects() { tvl::clearEffects(); }',
     'tvl/sim/PlantedEffects.cpp uses tvl::clearEffects()', 'sim may not use view'),
    ('source', 'tvl/net/PlantedInput.cpp',
     'namespace kv { void sampleInput(); }\nvoid plantedInput() { kv::sampleInput(); }',
     'tvl/net/PlantedInput.cpp uses kv::sampleInput()', 'net may not use the window'),
    ('source', 'tvl/net/PlantedGl.cpp',
     'extern "C" void glClear(unsigned);\nvoid plantedGl() { glClear(0); }',
     'tvl/net/PlantedGl.cpp uses glClear', 'net may not use GL'),
    ('source', 'tvl/net/PlantedImGui.cpp',
     'namespace ImGui { bool Begin(const char*, bool*, int); }\n'
     'bool plantedWindow() { return ImGui::Begin("x", nullptr, 0); }',
     'tvl/net/PlantedImGui.cpp uses ImGui::Begin', 'net may not use ImGui'),
]
# What the copy needs to configure.
COPIED = ['CMakeLists.txt', 'cmake', 'kvui3/Source', 'tvl', 'tools', 'data']


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def configure(tree, build):
    r = run(['cmake', '-S', tree, '-B', build, '-G', 'Ninja', '-DTVL_TESTS=OFF', '-DTVL_BENCH=OFF',
             '-DTVL_FUZZERS=OFF'])
    if r.returncode:
        sys.exit(f'planted: the copy does not configure:\n{r.stdout}{r.stderr}')


def check(root, tree, build):
    r = run([sys.executable, os.path.join(root, 'tests/layers/check_layers.py'), tree, build])
    return r.returncode, r.stdout + r.stderr


def graph_dirs(build):
    """target -> its binary folder, from the copy's layer-graph.txt."""
    dirs = {}
    with open(os.path.join(build, 'layer-graph.txt')) as f:
        for line in f:
            name, key, value = line.rstrip('\n').split('\t')
            if key == 'BINARY_DIR':
                dirs[name] = value
    return dirs


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    root = os.path.realpath(sys.argv[1])
    real_build = os.path.realpath(sys.argv[2])
    work = tempfile.mkdtemp(prefix='layers-planted-')
    try:
        tree, build = os.path.join(work, 'tree'), os.path.join(work, 'build')
        for part in COPIED:
            src, dst = os.path.join(root, part), os.path.join(tree, part)
            if os.path.isdir(src):
                shutil.copytree(src, dst, symlinks=True)
            else:
                os.makedirs(os.path.dirname(dst), exist_ok=True)
                shutil.copy2(src, dst)
        configure(tree, build)
        # The copy's libraries are the build's, linked in place (the planted ones are copied).
        real_dirs, dirs = graph_dirs(real_build), graph_dirs(build)
        for target, d in dirs.items():
            a = os.path.join(real_dirs.get(target, ''), f'lib{target}.a')
            if os.path.isfile(a):
                os.makedirs(d, exist_ok=True)
                os.symlink(a, os.path.join(d, f'lib{target}.a'))

        failed = False
        rc, out = check(root, tree, build)
        if rc != 0:
            print('the unplanted copy fails:\n' + out)
            failed = True

        for kind, file, what, _, _ in ROWS:
            path = os.path.join(tree, file)
            if kind == 'top':
                with open(path) as f:
                    text = f.read()
                with open(path, 'w') as f:
                    f.write(what + '\n' + text)
            elif kind == 'cmake':
                with open(path, 'a') as f:
                    f.write('\n' + what + '\n')
            elif kind == 'source':
                with open(path, 'w') as f:
                    f.write(what + '\n')
            elif kind == 'link':
                os.symlink(what, path)
                name = os.path.basename(file)
                with open(os.path.join(os.path.dirname(path), 'LinkedFrom.h'), 'a') as f:
                    f.write(f'#pragma once\n#include "{name}{"/Lights.h" if "." not in name else ""}"\n')
        configure(tree, build)

        # Planted sources go into copies of their folders' libraries, compiled as the build would.
        with open(os.path.join(build, 'compile_commands.json')) as f:
            commands = {os.path.realpath(e['file']): e for e in json.load(f)}
        dirs = graph_dirs(build)
        for kind, file, _, _, _ in ROWS:
            if kind != 'source':
                continue
            target = 'tvl_' + file.split('/')[1]
            archive = os.path.join(dirs[target], f'lib{target}.a')
            if os.path.islink(archive):
                real = os.path.realpath(archive)
                os.remove(archive)
                shutil.copy2(real, archive)
            e = commands.get(os.path.realpath(os.path.join(tree, file)))
            if e is None:
                print(f'planted {file}: not in the copy\'s compile_commands.json')
                failed = True
                continue
            obj = os.path.join(work, os.path.basename(file) + '.o')
            args = shlex.split(e['command'])
            out_at = args.index('-o')
            args[out_at + 1] = obj
            r = run(args, cwd=e['directory'])
            if r.returncode:
                print(f'planted {file} does not compile:\n{r.stderr}')
                failed = True
                continue
            r = run(['ar', 'rs', archive, obj])
            if r.returncode:
                print(f'planted {file}: ar failed:\n{r.stderr}')
                failed = True

        rc, out = check(root, tree, build)
        lines = out.splitlines()
        if rc == 0:
            print('the planted copy passes the check')
            failed = True
        for kind, file, what, start, holds in ROWS:
            if not any(line.startswith(start) and holds in line for line in lines):
                print(f'planted {kind} {file}: {what!r}\n  expected a line starting {start!r} '
                      f'that holds {holds!r}')
                failed = True
        if failed:
            print('the check said:\n' + out)
            return 1
        print(f'layers: each of {len(ROWS)} planted roads fails the check')
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
