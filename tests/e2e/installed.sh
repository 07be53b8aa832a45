#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays the installed game from another folder: it must find
# its content beside itself (share/mechmorph), not in the source tree, and the desktop entry and icons
# must be where the desktop looks for them. Usage: installed.sh BUILD_DIR WORKDIR
set -euo pipefail
build="$1" work="$2"
rm -rf "$work" && mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
prefix="$work/prefix"
for f in bin/mechmorph share/applications/mechmorph.desktop share/mechmorph/scenes/build.json \
         share/icons/hicolor/48x48/apps/mechmorph.png share/icons/hicolor/256x256/apps/mechmorph.png; do
  [ -e "$prefix/$f" ] || { echo "installed.sh: $f was not installed" >&2; exit 1; }
done
# A prefab removed from the installed content only: the installed binary must count one prefab less
# than the build folder's binary, which reads the source tree.
cd "$work"
built=$("$build/app/mechmorph" --check-content | tail -n 1)
victim=$(find "$prefix/share/mechmorph/prefabs" -name '*.json' | sort | tail -n 1)
grep -q '"object"' "$victim"
rm "$victim"
installed=$("$prefix/bin/mechmorph" --check-content 2>&1 | tail -n 1 || true)
[ "$built" != "$installed" ] || { echo "installed.sh: the installed game read the source tree's content ($installed)" >&2; exit 1; }
cmake --install "$build" --prefix "$prefix" >/dev/null
"$prefix/bin/mechmorph" --headless --seconds 5 --data-dir "$work/data" 2>"$work/stderr" \
  || { cat "$work/stderr" >&2; exit 1; }
grep -qF "content $prefix/share/mechmorph" "$work/data/mechmorph.log" \
  || { echo "installed.sh: the log does not name the installed content" >&2; cat "$work/data/mechmorph.log" >&2; exit 1; }
echo "installed run OK"
# The Debian package: its library dependencies are worked out from the binary.
if command -v dpkg-shlibdeps >/dev/null; then
  (cd "$work" && cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null)
  deb=$(ls "$work"/package/mechmorph_*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libsdl2 libbullet librecast fonts-dejavu-core fonts-font-awesome; do
    case "$depends" in *"$lib"*) ;; *) echo "installed.sh: the package does not depend on $lib: $depends" >&2; exit 1 ;; esac
  done
  dpkg-deb -c "$deb" | grep "usr/share/mechmorph/scenes/build.json" >/dev/null || { echo "installed.sh: no content in the package" >&2; exit 1; }
  echo "package OK: $(basename "$deb")"
fi
