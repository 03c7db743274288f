#!/usr/bin/env bash
# Builds the libraries the web build links that Emscripten does not bring: Bullet and Dear ImGui
# from Debian's source packages (fetched here, never committed) and the stb implementations, into
# build/web/deps (include/ and lib/). Runs once: a stamp per library skips what is already built.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deps=${CUFF_WEB_DEPS:-$root/build/web/deps}
jobs=${CUFF_JOBS:-$(nproc)}
mkdir -p "$deps"/{src,obj,lib,include,apt/lists/partial,apt/cache/archives/partial}

# The source packages come from the suite the machine runs, through a private source list, so
# the system's apt configuration stays as it is.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
apt_opts=(-o "Dir::Etc::SourceList=$deps/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$deps/apt/lists" -o "Dir::Cache=$deps/apt/cache" -o Debug::NoLocking=1
          -o APT::Sandbox::User=root)
fetch_source() {  # package → unpacked folder name printed
    local pkg=$1
    if ! ls "$deps/src/$pkg"_*.dsc >/dev/null 2>&1; then
        echo "deb-src http://deb.debian.org/debian $suite main" >"$deps/apt/sources.list"
        [[ -n "$(ls -A "$deps/apt/lists" | grep -v partial || true)" ]] || apt-get "${apt_opts[@]}" -q update >/dev/null
        (cd "$deps/src" && apt-get "${apt_opts[@]}" -q source --download-only "$pkg" >/dev/null)
    fi
    local orig
    orig=$(ls "$deps/src/$pkg"_*.orig.tar.* | head -1)
    local top
    top=$(tar tf "$orig" | head -1 | cut -d/ -f1)
    [[ -d "$deps/src/$top" ]] || tar xf "$orig" -C "$deps/src"
    echo "$deps/src/$top"
}

# Compiles the given sources in parallel into obj/NAME and archives them as lib/libNAME.a.
compile_lib() {  # name, flags..., -- sources...
    local name=$1
    shift
    local flags=()
    while [[ $1 != -- ]]; do flags+=("$1"); shift; done
    shift
    mkdir -p "$deps/obj/$name"
    printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c '
        src={}; out="$0/$(echo "$src" | md5sum | cut -c1-12).o"
        exec em++ -c "$src" -o "$out" "$@"' "$deps/obj/$name" "${flags[@]}"
    rm -f "$deps/lib/lib$name.a"
    emar rcs "$deps/lib/lib$name.a" "$deps/obj/$name"/*.o
}

common=(-O2 -DNDEBUG -w)

if [[ ! -f "$deps/lib/libbullet.a" ]]; then
    echo "web deps: Bullet"
    src=$(fetch_source bullet)
    # Only what the engine links: the math, collision and rigid-body dynamics (no soft bodies,
    # no Featherstone or multibody solvers, no inverse dynamics).
    mapfile -t files < <(find "$src/src/LinearMath" "$src/src/BulletCollision" "$src/src/BulletDynamics" \
        -name '*.cpp' -not -path '*/Featherstone/*' -not -path '*/MLCPSolvers/*' \
        -not -path '*/LinearMath/TaskScheduler/*' | sort)
    compile_lib bullet "${common[@]}" -I"$src/src" -- "${files[@]}"
    rm -rf "$deps/include/bullet" && mkdir -p "$deps/include/bullet"
    (cd "$src/src" && find LinearMath BulletCollision BulletDynamics btBulletCollisionCommon.h \
        btBulletDynamicsCommon.h -name '*.h' -print0 | xargs -0 cp --parents -t "$deps/include/bullet")
fi

if [[ ! -f "$deps/lib/libimgui.a" ]]; then
    echo "web deps: Dear ImGui"
    src=$(fetch_source imgui)
    compile_lib imgui "${common[@]}" -I"$src" -- "$src/imgui.cpp" "$src/imgui_draw.cpp" "$src/imgui_tables.cpp" \
        "$src/imgui_widgets.cpp"
    rm -rf "$deps/include/imgui" && mkdir -p "$deps/include/imgui"
    cp "$src"/*.h "$deps/include/imgui/"
fi

if [[ ! -f "$deps/lib/libstb.a" ]]; then
    echo "web deps: stb"
    mkdir -p "$deps/include/stb"
    cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_truetype.h \
        "$deps/include/stb/"
    compile_lib stb -O2 -DNDEBUG -w -x c -I"$deps/include/stb" -- "$root/tools/web/stb_impl.c"
fi

# Header-only libraries: copies, since /usr/include itself must never be on Emscripten's path.
for lib in nlohmann CLI; do
    [[ -d "$deps/include/$lib" ]] || cp -r "/usr/include/$lib" "$deps/include/$lib"
done
echo "web deps: ready in $deps"
