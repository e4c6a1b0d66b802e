#!/usr/bin/env bash
# install_test.sh tree|package BUILD_DIR WORK_DIR
#   tree:    cmake --install into WORK_DIR, move the tree, start the game from another folder.
#   package: build the .deb with CPack, check its fields and files, unpack it and start the game.
# The game must say it reads its content from the tree it was started from (not the source folder
# it was built from), load a mechanic scene, log no error and keep its data under HOME or XDG_DATA_HOME.
set -euo pipefail
mode=$1 build=$2 work=$3
rm -rf "$work"
mkdir -p "$work/elsewhere"

fail() { echo "FAIL: $*" >&2; exit 1; }

# run_game EXE SHARE_DIR [VAR=VALUE...]: a few headless frames of the drop scene, from another folder.
run_game() {
    local exe=$1 share=$2 log="$work/game-$RANDOM.log"
    shift 2
    (cd "$work/elsewhere" && env -u XDG_DATA_HOME HOME="$work/home" "$@" "$exe" --headless --frames 20 --scene 1) \
        >"$log" 2>&1 || { cat "$log" >&2; fail "$exe exited with $?"; }
    grep -qF "content directory: $share, generated assets: $share" "$log" \
        || { cat "$log" >&2; fail "$exe did not read its content from $share"; }
    if grep -E '\[(error|critical)\]' "$log" >&2; then fail "$exe logged errors"; fi
}

# check_tree ROOT BINDIR: the files a desktop and the game look for.
check_tree() {
    local root=$1 bin=$2
    for f in share/games/jellyword/scenes/build.json share/games/jellyword/scenes/drop.json share/games/jellyword/sounds/merge.wav \
             share/games/jellyword/sounds/music_0.wav share/games/jellyword/templates/letters/A.json share/applications/jellyword.desktop; do
        [ -f "$root/$f" ] || fail "$root/$f is missing"
    done
    [ -x "$root/bin/jellyword" ] || fail "$root/bin/jellyword is missing"
    for size in 16 32 48 64 128 256 512; do
        local icon="$root/share/icons/hicolor/${size}x${size}/apps/jellyword.png"
        [ -f "$icon" ] || fail "$icon is missing"
        # A PNG's width and height are the big-endian words at bytes 16 and 20.
        local dims
        dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
        [ "$dims" = "${size}x${size}" ] || fail "$icon is $dims"
    done
    local desktop="$root/share/applications/jellyword.desktop"
    grep -qx "Exec=$bin/jellyword" "$desktop" || fail "$desktop: Exec is not $bin/jellyword: $(grep Exec= "$desktop")"
    grep -qx "Icon=jellyword" "$desktop" || fail "$desktop names another icon"
    command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (scripts/setup.sh installs it)"
    desktop-file-validate "$desktop" || fail "$desktop does not validate"
}

case $mode in
tree)
    prefix="$work/prefix"
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "install"; }
    check_tree "$prefix" "$prefix/bin"
    # Moved as a whole, the tree still works: content is found from the executable, not the prefix.
    mv "$prefix" "$work/moved"
    run_game "$work/moved/bin/jellyword" "$work/moved/share/games/jellyword"
    [ -f "$work/home/.local/share/jellyword/jellyword.log" ] || fail "no data in ~/.local/share/jellyword"
    # Started through a link on the PATH, with XDG_DATA_HOME set.
    mkdir -p "$work/links" && ln -s "$work/moved/bin/jellyword" "$work/links/jellyword"
    run_game jellyword "$work/moved/share/games/jellyword" PATH="$work/links:$PATH" XDG_DATA_HOME="$work/xdg"
    [ -f "$work/xdg/jellyword/jellyword.log" ] || fail "no data in \$XDG_DATA_HOME/jellyword"
    ;;
package)
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
        || { cat "$work/cpack.log" >&2; fail "cpack"; }
    debs=("$work"/out/jellyword_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single jellyword_*.deb: ${debs[*]}"
    deb=${debs[0]}
    [ "$(dpkg-deb -f "$deb" Package)" = jellyword ] || fail "package name"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"
    depends=$(dpkg-deb -f "$deb" Depends)
    # One package name a line, versions and alternatives dropped.
    names=$(sed -E 's/ *\([^)]*\)//g; s/ *[,|] */\n/g' <<<"$depends")
    # Found by dpkg-shlibdeps from what the game links, and listed by hand for what it opens by name.
    for p in libc6 libstdc++6 libsdl2-2.0-0 libopenal1 libsndfile1 libcurl4 libepoxy0 fonts-dejavu-core libgl1 libegl1; do
        grep -qxF "$p" <<<"$names" || fail "Depends lacks $p: $depends"
    done
    grep -q '^libbullet' <<<"$names" || fail "Depends lacks Bullet: $depends"
    root="$work/root"
    dpkg-deb -x "$deb" "$root"
    check_tree "$root/usr" /usr/bin
    if readelf -S "$root/usr/bin/jellyword" | grep -q '\.debug_info'; then fail "the packaged game is not stripped"; fi
    run_game "$root/usr/bin/jellyword" "$root/usr/share/games/jellyword"
    ;;
*) fail "mode is tree or package, not '$mode'" ;;
esac
rm -rf "$work"  # kept when a check fails, to look at; some 100 MB otherwise
echo "install_test $mode: ok"
