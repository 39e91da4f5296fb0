#!/usr/bin/env python3
"""Fails when anything runs back up the layer graph, printing each road it finds.

  framework (kvui3/Source): platform <- core <- {graphics, audio} <- ui <- app <- dialogs
  game (tvl): sim <- assets <- view <- frontend <- program, and net beside view on sim alone
    (sim <- net <- frontend)

sim sees only core and platform of the framework, net sim, core and platform; of SFML sim
uses System and the colour value (the settings files read colours as sf::Color), net System,
Network and the colour; neither may use the window, its input or the frame, and sim no clock
either (core/WindowAndClock.h lists them). assets adds graphics and audio, view sees the whole
framework, frontend and program everything below them.

Four looks, each over what the build really does (a configured and built BUILD_DIR):
  - includes: every source and header is preprocessed with its own compile flags
    (compile_commands.json), so an include counts wherever it resolves (through other headers,
    SFML's umbrella headers, relative paths, macros the build defines); every #include line is
    also read as written, so one behind a macro this build leaves undefined counts as well.
    Headers from outside our trees must be on the layer's list of system headers.
  - symlinks: none in the layered trees; a link would make a file count for the wrong folder.
  - CMake: what each folder's library compiles and links, as the configuration left it
    (layer-graph.txt, written by cmake/Torvale.cmake).
  - symbols: what each folder's static library leaves undefined (nm), found in the library of
    ours or the system's that defines it, so a call declared by hand counts too.

Usage: check_layers.py SOURCE_ROOT BUILD_DIR
"""
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# folder -> (path, target)
LAYERS = {
    'platform': ('kvui3/Source/platform', 'kv_platform'),
    'core': ('kvui3/Source/core', 'kv_core'),
    'graphics': ('kvui3/Source/graphics', 'kv_graphics'),
    'audio': ('kvui3/Source/audio', 'kv_audio'),
    'ui': ('kvui3/Source/ui', 'kv_ui'),
    'app': ('kvui3/Source/app', 'kv_app'),
    'dialogs': ('kvui3/Source/dialogs', 'kv_dialogs'),
    'sim': ('tvl/sim', 'tvl_sim'),
    'assets': ('tvl/assets', 'tvl_assets'),
    'view': ('tvl/view', 'tvl_view'),
    'net': ('tvl/net', 'tvl_net'),
    'frontend': ('tvl/frontend', 'tvl_frontend'),
    'program': ('tvl/program', 'tvl_program'),
}
FRAMEWORK = ['platform', 'core', 'graphics', 'audio', 'ui', 'app', 'dialogs']
# The folders each folder may reach (besides itself).
MAY = {
    'platform': [],
    'core': ['platform'],
    'graphics': ['core', 'platform'],
    'audio': ['core', 'platform'],
    'ui': ['graphics', 'audio', 'core', 'platform'],
    'app': ['ui', 'graphics', 'audio', 'core', 'platform'],
    'dialogs': ['app', 'ui', 'graphics', 'audio', 'core', 'platform'],
    'sim': ['core', 'platform'],
    'assets': ['sim', 'graphics', 'audio', 'core', 'platform'],
    'view': ['assets', 'sim'] + FRAMEWORK,
    'net': ['sim', 'core', 'platform'],
    'frontend': ['net', 'view', 'assets', 'sim'] + FRAMEWORK,
    'program': ['frontend', 'net', 'view', 'assets', 'sim'] + FRAMEWORK,
}
# What each folder may use from outside our trees, by header (system headers and SFML's
# modules) and by library. "std" is the C and C++ standard library without its clocks;
# "clock" is <chrono>, <ctime>, <thread> and <time.h>; "POSIX" the rest of the C library.
# "SFML Color" is the colour value alone (its header and its symbols).
ALL_SFML = ['SFML System', 'SFML Window', 'SFML Graphics', 'SFML Audio', 'SFML Network']
USES = {
    'platform': ['std', 'clock', 'POSIX', 'X11', 'xcb'],
    'core': ['std', 'clock', 'zlib', 'SFML System', 'SFML Window', 'SFML Graphics'],
    'graphics': ['std', 'clock', 'SFML System', 'SFML Window', 'SFML Graphics', 'ImGui', 'GL'],
    'audio': ['std', 'SFML System', 'SFML Audio', 'SFML Color', 'OpenAL', 'DUMB', 'zlib'],
    'ui': ['std', 'clock', 'SFML System', 'SFML Window', 'SFML Graphics', 'SFML Audio'],
    'app': ['std', 'clock', 'SFML System', 'SFML Window', 'SFML Graphics', 'SFML Audio', 'ImGui', 'GL'],
    'dialogs': ['std', 'clock', 'SFML System', 'SFML Window', 'SFML Graphics', 'SFML Audio', 'ImGui'],
    'sim': ['std', 'SFML System', 'SFML Color', 'Box2D'],
    'assets': ['std', 'SFML System', 'SFML Graphics', 'SFML Audio', 'SFML Window'],
    'view': ['std', 'clock', 'SFML System', 'SFML Graphics', 'SFML Audio', 'SFML Window', 'Box2D', 'GL'],
    'net': ['std', 'SFML System', 'SFML Network', 'SFML Color'],
    'frontend': ['std', 'clock', 'ImGui', 'Box2D'] + ALL_SFML,
    'program': ['std', 'clock', 'ImGui', 'Box2D'] + ALL_SFML,
}
# What a folder's includes may bring it beyond that, though it may not call it: sim's records
# hold Box2D bodies.
REACH = {'net': ['Box2D']}
# Folders whose every reach counts against them, not only their own lines: what another
# folder's header brings them is theirs too (sim and net must stay off the window even
# through core's headers). Elsewhere a system header counts against the file including it.
STRICT = {'sim', 'net', 'assets'}
# The parts of core/WindowAndClock.h each folder may not use.
DENIED_PARTS = {'sim': ['window', 'clock'], 'net': ['window']}
# CMake link items outside our targets, by what they give.
LINK_ITEMS = {
    'sfml-system': 'SFML System', 'sfml-window': 'SFML Window', 'sfml-graphics': 'SFML Graphics',
    'sfml-audio': 'SFML Audio', 'sfml-network': 'SFML Network',
    'OpenGL::GL': 'GL', 'OpenGL::OpenGL': 'GL', 'OpenGL::GLX': 'GL', 'GL': 'GL', 'OpenGL': 'GL',
    'X11::X11': 'X11', 'X11': 'X11', 'X11::xcb': 'xcb', 'xcb': 'xcb',
    'PkgConfig::IMGUI': 'ImGui', 'imgui': 'ImGui', 'OpenAL::OpenAL': 'OpenAL', 'openal': 'OpenAL',
    'box2d::box2d': 'Box2D', 'box2d': 'Box2D', 'ZLIB::ZLIB': 'zlib', 'z': 'zlib', 'dumb': 'DUMB',
    'm': 'std', 'Threads::Threads': 'std', 'pthread': 'std', 'dl': 'POSIX', 'rt': 'POSIX',
}
# Which system library defines which symbols: file name -> what it gives.
LIBRARIES = [
    ('libsfml-system.so', 'SFML System'), ('libsfml-window.so', 'SFML Window'),
    ('libsfml-graphics.so', 'SFML Graphics'), ('libsfml-audio.so', 'SFML Audio'),
    ('libsfml-network.so', 'SFML Network'), ('libGL.so', 'GL'), ('libOpenGL.so', 'GL'),
    ('libGLX.so', 'GL'), ('libX11.so', 'X11'), ('libxcb.so', 'xcb'), ('libimgui.a', 'ImGui'),
    ('libopenal.so', 'OpenAL'), ('libz.so', 'zlib'), ('libdumb.so', 'DUMB'), ('libbox2d.so', 'Box2D'),
]
# Symbols of the C and C++ libraries and SFML System that read a clock.
CLOCK_SYMBOL = re.compile(r'^(clock_gettime|clock|time|gettimeofday|timespec_get|ftime|sleep|usleep'
                          r'|nanosleep)$|^std::chrono::.*::now\(\)$|^sf::Clock::|^sf::sleep\(')
COLOR_SYMBOL = re.compile(r'^sf::(Color::|operator\S*\(sf::Color)')
CLOCK_HEADERS = {'chrono', 'ctime', 'thread', 'time.h', 'sys/time.h', 'sys/timeb.h'}
C_HEADERS = {'assert.h', 'ctype.h', 'errno.h', 'fenv.h', 'float.h', 'inttypes.h', 'iso646.h',
             'limits.h', 'locale.h', 'math.h', 'setjmp.h', 'stdalign.h', 'stdarg.h', 'stdbool.h',
             'stddef.h', 'stdint.h', 'stdio.h', 'stdlib.h', 'string.h', 'uchar.h', 'wchar.h',
             'wctype.h'}
GROUP_BY_DIR = {'GL': 'GL', 'EGL': 'GL', 'KHR': 'GL', 'X11': 'X11', 'xcb': 'xcb', 'imgui': 'ImGui',
                'AL': 'OpenAL', 'box2d': 'Box2D', 'stb': 'stb'}
GROUP_BY_FILE = {'zlib.h': 'zlib', 'zconf.h': 'zlib', 'dumb.h': 'DUMB', 'imgui.h': 'ImGui'}
MANIFEST = 'kvui3/Source/core/WindowAndClock.h'

root = build = ''
problems = set()


def fail(message):
    problems.add(message)


def layer_of(rel):
    """'tvl/sim/X.h' -> 'sim'; None outside the layered folders."""
    for name, (path, _) in LAYERS.items():
        if rel.startswith(path + '/'):
            return name
    return None


def short(rel):
    return re.sub(r'^(kvui3/Source|tvl)/', '', rel)


def ours(path):
    """The path relative to the source root, or None outside it (the build's own files too)."""
    if path.startswith(build + '/'):
        return None
    rel = os.path.relpath(path, root)
    return None if rel.startswith('..') else rel


def allowed(layer, group, reach=False):
    if group == 'SFML Config':
        group = 'SFML System'
    uses = USES[layer] + (REACH.get(layer, []) if reach else [])
    if group in uses:
        return True
    # The colour value is the one header (and its export macros) of SFML Graphics.
    if group.startswith('SFML Graphics/'):
        return 'SFML Graphics' in uses or 'SFML Color' in uses
    return False


class Flags:
    """One file's compiler, flags and include search, from compile_commands.json."""

    def __init__(self, entry):
        args = shlex.split(entry['command']) if 'command' in entry else list(entry['arguments'])
        self.directory = entry['directory']
        self.compiler = args[0]
        self.args, self.quote, self.angle = [], [], []
        skip = False
        for a in args[1:]:
            if skip:
                skip = False
                continue
            if a in ('-o', '-MF', '-MT', '-MQ'):
                skip = True
                continue
            if a in ('-c', '-MD', '-MMD') or a == entry['file'] or os.path.abspath(
                    os.path.join(self.directory, a)) == os.path.abspath(entry['file']):
                continue
            self.args.append(a)
        i = 0
        while i < len(self.args):
            a = self.args[i]
            for opt, dest in (('-iquote', self.quote), ('-isystem', self.angle), ('-I', self.angle),
                              ('-idirafter', self.angle)):
                if a == opt and i + 1 < len(self.args):
                    dest.append(self._abs(self.args[i + 1]))
                    i += 1
                    break
                if a.startswith(opt) and len(a) > len(opt):
                    dest.append(self._abs(a[len(opt):]))
                    break
            i += 1

    def _abs(self, p):
        return os.path.realpath(os.path.join(self.directory, p))


_default_dirs = {}


def default_dirs(flags):
    key = (flags.compiler, tuple(a for a in flags.args if a.startswith('-std')))
    if key not in _default_dirs:
        out = subprocess.run([flags.compiler, *key[1], '-x', 'c++', '-E', '-v', '/dev/null'],
                             capture_output=True, text=True).stderr
        dirs, on = [], False
        for line in out.splitlines():
            if line.startswith('#include <...> search starts here'):
                on = True
            elif line.startswith('End of search list'):
                on = False
            elif on:
                dirs.append(os.path.realpath(line.strip()))
        _default_dirs[key] = dirs
    return _default_dirs[key]


def system_group(path, spelling, flags, quoted=False):
    """What a header from outside our trees belongs to: 'std', 'clock', 'SFML Window', 'GL' ..."""
    rel = spelling
    if path:
        best = ''
        for d in flags.angle + default_dirs(flags):
            if path.startswith(d + '/') and len(d) > len(best):
                best = d
        rel = os.path.relpath(path, best) if best else path
        if '/c++/' in path or re.search(r'/lib/gcc/[^/]+/[^/]+/include/', path):
            return 'clock' if rel in CLOCK_HEADERS else 'std'
        # A folder given with -isystem (/usr/include/AL, /usr/include/imgui) still names its group.
        parts = path.split('/')
        for part in parts[:-1]:
            if part in GROUP_BY_DIR:
                return GROUP_BY_DIR[part]
    rel = re.sub(r'^[^/]+-linux-gnu/', '', rel)
    top = rel.split('/')[0]
    if top == 'SFML':
        rest = rel[len('SFML/'):]
        module = re.split(r'[/.]', rest)[0]
        if module == 'Graphics' and rest in ('Graphics/Color.hpp', 'Graphics/Export.hpp'):
            return 'SFML ' + rest
        return 'GL' if module == 'OpenGL' else 'SFML ' + module
    if '/' in rel and top in GROUP_BY_DIR:
        return GROUP_BY_DIR[top]
    if rel in GROUP_BY_FILE:
        return GROUP_BY_FILE[rel]
    if rel in CLOCK_HEADERS:
        return 'clock'
    if rel in C_HEADERS or (path is None and '.' not in rel and '/' not in rel):
        return 'std'
    if path is None and quoted:
        return 'no file'
    return 'POSIX' if path is None or path.startswith('/usr/include/') else 'system ' + rel


def read_manifest():
    """{part: {header}} and {part: {source}} from core/WindowAndClock.h."""
    headers, sources = {}, {}
    with open(os.path.join(root, MANIFEST)) as f:
        for line in f:
            m = re.match(r'\s*#\s*include\s*"([^"]+)"\s*//\s*(\w+)(?::\s*(.*))?$', line)
            if not m:
                continue
            header, part, named = m.group(1), m.group(2), m.group(3)
            folder = 'kvui3/Source/' + header
            headers.setdefault(part, set()).add(folder)
            names = named.split() if named else [re.sub(r'\.h$', '.cpp', header)]
            sources.setdefault(part, set()).update('kvui3/Source/' + n for n in names)
    if not headers:
        fail(f'{MANIFEST}: no "// window" or "// clock" lines')
    for part, files in list(headers.items()) + list(sources.items()):
        for file in files:
            if not os.path.isfile(os.path.join(root, file)):
                fail(f'{MANIFEST}: names {short(file)} ({part}), which is not there')
    return headers, sources


def denied_header(layer, rel, manifest):
    for part in DENIED_PARTS.get(layer, []):
        if rel in manifest[0].get(part, ()):
            return part
    return None


def refusal(layer, path, spelling, flags, manifest, quoted=False):
    """Why a file of this layer may not reach the header, or None."""
    rel = ours(path) if path else None
    if rel is not None:
        to = layer_of(rel)
        if to is None:
            return f'{layer} may not include {rel}, outside the layers'
        part = denied_header(layer, rel, manifest)
        if part:
            return f'{layer} may not include {short(rel)}, the {part} by {short(MANIFEST)}'
        if to == layer or to in MAY[layer]:
            return None
        return f'{layer} may not include {to}'
    group = system_group(path, spelling, flags, quoted)
    if allowed(layer, group, reach=True):
        return None
    if group.startswith('SFML Graphics/'):
        group = 'SFML Graphics'
    if group == 'clock':
        group = f'a clock ({spelling or os.path.basename(path)})'
    if group == 'no file':
        return f'{layer}: the include names no file'
    return f'{layer} may not include {group}'


def tree_files():
    files = []
    for base in ('kvui3/Source', 'tvl'):
        for d, dirs, names in os.walk(os.path.join(root, base)):
            for n in dirs + names:
                p = os.path.join(d, n)
                if os.path.islink(p):
                    fail(f'{ours(p)}: a symlink in the layered tree (to {os.readlink(p)}); '
                         'copy the file or include it where it lies')
            for n in names:
                if n.endswith(('.h', '.hpp', '.cpp', '.cc', '.inl')):
                    p = os.path.join(d, n)
                    if not os.path.islink(p):
                        files.append(ours(p))
    return sorted(files)


def load_flags():
    path = os.path.join(build, 'compile_commands.json')
    try:
        with open(path) as f:
            entries = json.load(f)
    except OSError as e:
        sys.exit(f'layers: cannot read {path} ({e.strerror}): configure the build first')
    by_file, by_folder = {}, {}
    for e in entries:
        rel = ours(os.path.realpath(os.path.join(e['directory'], e['file'])))
        if rel is None:
            continue
        # A file compiled twice is read with its own folder's library's flags; a header
        # takes those of a source beside it.
        target = LAYERS.get(layer_of(rel) or '', (None, None))[1]
        own = target is not None and f'/{target}.dir/' in e.get('command', ' '.join(e.get('arguments', [])))
        if rel in by_file and not own:
            continue
        flags = Flags(e)
        by_file[rel] = flags
        if own or os.path.dirname(rel) not in by_folder:
            by_folder[os.path.dirname(rel)] = flags
    return by_file, by_folder


def preprocess(rel, flags):
    """[(depth, path)] of every header the build reaches from rel, or an error line."""
    cmd = [flags.compiler, *flags.args, '-E', '-H', '-o', '/dev/null']
    if 'clang' not in os.path.basename(flags.compiler):
        cmd.append('-fdirectives-only')  # GCC: the directives alone, three times faster
    if is_header(rel):
        cmd += ['-x', 'c++']
    cmd.append(os.path.join(root, rel))
    r = subprocess.run(cmd, cwd=flags.directory, capture_output=True, text=True)
    lines, error = [], None
    for line in r.stderr.splitlines():
        m = re.match(r'^(\.+) (.*)$', line)
        if m:
            lines.append((len(m.group(1)), os.path.realpath(os.path.join(flags.directory, m.group(2)))))
        elif r.returncode and error is None and 'error' in line:
            error = line
    return lines, (error or 'does not preprocess') if r.returncode else None


def check_preprocessed(rel, flags, manifest):
    layer = layer_of(rel)
    lines, error = preprocess(rel, flags)
    if error:
        fail(f'{rel}: {error}')
    chain, skip, seen = {0: os.path.join(root, rel)}, 0, set()
    for depth, path in lines:
        chain[depth] = path
        if ours(path) is not None:
            seen.add(ours(path))
        if skip and depth > skip:
            continue
        skip = 0
        # The nearest file of ours above this one: the file itself at worst.
        owner = next(d for d in range(depth - 1, -1, -1) if ours(chain[d]) is not None)
        owner_rel = ours(chain[owner])
        if ours(path) is None and owner != depth - 1 and '/SFML/' not in path:
            continue  # beneath a system header only SFML's own modules count (its umbrellas)
        if ours(path) is not None or layer in STRICT:
            blamed, who, first = layer, rel, 1
        else:
            blamed, who, first = layer_of(owner_rel) or layer, owner_rel, owner + 1
        why = refusal(blamed, path, None, flags, manifest)
        if why is None:
            continue
        via = ' > '.join(short(ours(chain[d]) or re.sub(r'^/usr/include/', '', chain[d]))
                         for d in range(first, depth + 1))
        fail(f'{who}: {why} ({via})')
        skip = depth
    return seen


INCLUDE = re.compile(r'^\s*#\s*include(?:_next)?\s*([<"])([^>"]+)[>"]', re.M)


def check_written(rel, flags, manifest):
    """Every #include line as written, whichever branch it sits in."""
    layer = layer_of(rel)
    with open(os.path.join(root, rel), errors='replace') as f:
        text = f.read()
    for m in INCLUDE.finditer(text):
        kind, spelling = m.groups()
        dirs = ([os.path.dirname(os.path.join(root, rel))] + flags.quote if kind == '"' else []) \
            + flags.angle + default_dirs(flags)
        path = next((os.path.realpath(os.path.join(d, spelling)) for d in dirs
                     if os.path.isfile(os.path.join(d, spelling))), None)
        why = refusal(layer, path, spelling, flags, manifest, kind == '"')
        if why:
            line = text.count('\n', 0, m.start()) + 1
            fail(f'{rel}:{line}: {why} (#include {kind}{spelling}{">" if kind == "<" else kind})')


def check_includes(manifest):
    files = tree_files()
    by_file, by_folder = load_flags()
    jobs = []
    for rel in files:
        layer = layer_of(rel)
        if layer is None:
            if re.match(r'^(kvui3/Source|tvl)/[^/]+/', rel):
                fail(f'{rel}: folder "{rel.split("/")[-2]}" has no place in the layers')
            continue
        flags = by_file.get(rel) or by_folder.get(os.path.dirname(rel))
        if flags is None:
            flags = next((f for r, f in by_file.items() if layer_of(r) == layer), None)
        if flags is None:
            fail(f'{rel}: no compile flags in compile_commands.json (reconfigure the build)')
            continue
        jobs.append((rel, flags))
    # Sources first; a header is read on its own only when no source of its folder reaches it
    # (the sources' listings already hold its includes, counted against the same folder).
    reached = set()
    run = lambda j: check_preprocessed(j[0], j[1], manifest)
    with ThreadPoolExecutor(os.cpu_count() or 4) as pool:
        for rel, seen in zip([j[0] for j in jobs if not is_header(j[0])],
                             pool.map(run, [j for j in jobs if not is_header(j[0])])):
            reached.update((layer_of(rel), h) for h in seen)
        list(pool.map(run, [j for j in jobs if is_header(j[0])
                            and (layer_of(j[0]), j[0]) not in reached]))
    for rel, flags in jobs:
        check_written(rel, flags, manifest)


def is_header(rel):
    return not rel.endswith(('.cpp', '.cc'))


def link_items(value):
    """The library names in a LINK_LIBRARIES value, generator expressions unwrapped."""
    items = []
    for item in value.split(';'):
        while True:
            m = re.match(r'^\$<[^:<>]+:(.*)>$', item)
            if not m:
                break
            item = m.group(1)
        # "::@(...)" marks where a call from another folder's CMakeLists.txt starts and ends.
        if item and not item.startswith(('$<', '::@')) and item not in ('debug', 'optimized', 'general'):
            items.append(item)
    return items


def read_graph():
    path = os.path.join(build, 'layer-graph.txt')
    try:
        with open(path) as f:
            lines = f.read().splitlines()
    except OSError as e:
        sys.exit(f'layers: cannot read {path} ({e.strerror}): reconfigure the build')
    targets = {}
    for line in lines:
        name, key, value = (line.split('\t') + ['', ''])[:3]
        t = targets.setdefault(name, {})
        t.setdefault(key, []).append(value)
    return targets


def check_graph(targets):
    by_target = {t: layer for layer, (_, t) in LAYERS.items()}
    for layer, (path, target) in LAYERS.items():
        t = targets.get(target)
        if t is None:
            fail(f'{target} ({layer}): not among the configured targets (layer-graph.txt)')
            continue
        source_dir = t['SOURCE_DIR'][0]
        for value in t.get('SOURCES', []) + t.get('INTERFACE_SOURCES', []):
            for src in link_items(value):
                full = os.path.realpath(os.path.join(source_dir, src))
                rel = ours(full)
                if rel == 'cmake/empty.cpp':
                    continue
                if rel is None or os.path.dirname(rel) != path:
                    fail(f'{target} ({layer}) compiles {rel or full}, outside {path}')
        seen = set()
        todo = [i for k in ('LINK_LIBRARIES', 'INTERFACE_LINK_LIBRARIES') for v in t.get(k, [])
                for i in link_items(v)]
        todo += [o[2:] for k in ('LINK_OPTIONS', 'INTERFACE_LINK_OPTIONS') for v in t.get(k, [])
                 for o in link_items(v) if o.startswith('-l')]
        while todo:
            item = todo.pop(0)
            if item in seen:
                continue
            seen.add(item)
            if item in by_target:
                to = by_target[item]
                if to != layer and to not in MAY[layer]:
                    fail(f'{target} ({layer}) may not link {item} ({to})')
                continue
            other = targets.get(item)
            if other and other.get('TYPE') == ['INTERFACE_LIBRARY'] and item not in LINK_ITEMS:
                # Our own umbrella targets (kvui3, tvl) count as what they link.
                todo += [i for v in other.get('INTERFACE_LINK_LIBRARIES', []) for i in link_items(v)]
                continue
            base = re.sub(r'^-l', '', os.path.basename(item))
            base = re.sub(r'^lib(.*?)\.(so|a)(\..*)?$', r'\1', base)
            group = LINK_ITEMS.get(item) or LINK_ITEMS.get(base) or ('library ' + item)
            if group == 'SFML Graphics' and 'SFML Color' in USES[layer] and group not in USES[layer]:
                fail(f'{target} ({layer}) may not link {item} ({group}; the colour value needs no library)')
            elif not allowed(layer, group):
                fail(f'{target} ({layer}) may not link {item} ({group})')


def nm(path, *args):
    r = subprocess.run(['nm', '-A', *args, path], capture_output=True, text=True)
    return r.stdout.splitlines()


def demangle(names):
    if not names:
        return {}
    r = subprocess.run(['c++filt'], input='\n'.join(names), capture_output=True, text=True)
    return dict(zip(names, r.stdout.splitlines()))


def check_symbols(targets, manifest):
    archives = {}
    for layer, (path, target) in LAYERS.items():
        t = targets.get(target, {})
        a = os.path.join(t.get('BINARY_DIR', [os.path.join(build, path)])[0], f'lib{target}.a')
        if not os.path.isfile(a):
            fail(f'{target} ({layer}): no {a}; build the libraries first')
            continue
        archives[layer] = a
    # Who defines what: our objects first, then the system's libraries.
    provider = {}
    listings = {}
    with ThreadPoolExecutor(8) as pool:
        for layer, lines in zip(archives, pool.map(lambda a: nm(a), archives.values())):
            listings[layer] = lines
    for layer, lines in listings.items():
        for line in lines:
            m = re.match(r'^[^:]+:([^:]+):\s*(?:[0-9a-f]+)?\s+([A-Za-z])\s+(\S+)$', line)
            if m and m.group(2) in ('T', 'D', 'B', 'R', 'G'):
                provider.setdefault(m.group(3), (layer, m.group(1)))
    cxx = os.environ.get('CXX', 'c++')
    found = set()
    for name, group in LIBRARIES:
        path = subprocess.run([cxx, f'-print-file-name={name}'], capture_output=True, text=True).stdout.strip()
        if not os.path.isabs(path):
            continue
        found.add(group)
        for line in nm(path, '--defined-only', *(['-D'] if name.endswith('.so') else [])):
            parts = line.split()
            if len(parts) >= 3 and parts[-2] in ('T', 'D', 'B', 'R', 'G', 'i'):
                provider.setdefault(parts[-1], (group, None))
    for group in sorted({g for _, g in LIBRARIES} - found):
        fail(f'layers: no library of {group} found ({cxx} -print-file-name) to look its symbols up in')
    # Object (kv_core's Window.cpp.o) -> the manifest part its source is in.
    object_part = {}
    for part, sources in manifest[1].items():
        for s in sources:
            object_part[(layer_of(s), os.path.basename(s) + '.o')] = (part, s)
    for layer, lines in listings.items():
        used = []
        for line in lines:
            m = re.match(r'^[^:]+:([^:]+):\s+U\s+(\S+)$', line)
            if m:
                used.append((m.group(1), m.group(2)))
        names = demangle(sorted({s for _, s in used}))
        for obj, sym in used:
            readable = names.get(sym, sym)
            src = obj[:-2] if obj.endswith('.o') else obj
            where = f'{LAYERS[layer][0]}/{src} uses {readable}'
            prov = provider.get(sym)
            if prov is None:
                if 'clock' not in USES[layer] and CLOCK_SYMBOL.search(readable):
                    fail(f'{where}: {layer} may not read a clock')
                continue
            group, pobj = prov
            if pobj is not None:  # ours
                if group == layer:
                    continue
                if group not in MAY[layer]:
                    fail(f'{where}, from {group}/{pobj[:-2]}: {layer} may not use {group}')
                    continue
                denied = object_part.get((group, pobj))
                if denied and denied[0] in DENIED_PARTS.get(layer, []):
                    fail(f'{where}, from {short(denied[1])}: {layer} may not use the {denied[0]} '
                         f'({short(MANIFEST)})')
                continue
            if group == 'SFML Graphics' and 'SFML Color' in USES[layer] and COLOR_SYMBOL.search(readable):
                continue
            if group == 'SFML System' and 'clock' not in USES[layer] and CLOCK_SYMBOL.search(readable):
                fail(f'{where}: {layer} may not read a clock')
                continue
            if not allowed(layer, group):
                fail(f'{where}: {layer} may not use {group}')


def main():
    global root, build
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    root = os.path.realpath(sys.argv[1])
    build = os.path.realpath(sys.argv[2])
    manifest = read_manifest()
    check_includes(manifest)
    targets = read_graph()
    check_graph(targets)
    check_symbols(targets, manifest)
    for p in sorted(problems):
        print(p)
    if problems:
        print(f'layers: {len(problems)} finding(s)')
        return 1
    print('layers: no include, link or symbol runs up the graph')
    return 0


if __name__ == '__main__':
    sys.exit(main())
