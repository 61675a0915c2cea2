#!/usr/bin/env bash
# Builds the Debian package and the portable tarball from a finished build,
# checks them (lintian errors, AppStream metadata), unpacks each into a
# throw-away folder and starts the unpacked program once on the offscreen
# platform with a private HOME: it must find its shipped files and make its
# workspace. The program ends by itself after start-up (--quit-after-start,
# which also writes its messages to standard error instead of showing them);
# a timeout guards against a hang all the same.
#   package-check.sh [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "package-check: $*" >&2; exit 1; }

(cd "$build" && cpack -G "DEB;TGZ" >"$scratch/cpack.log") || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$build/quillory_${version}_$(dpkg --print-architecture).deb
tarball=$build/quillory-${version}-portable.tar.gz
[ -f "$deb" ] || fail "$deb was not made"
[ -f "$tarball" ] || fail "$tarball was not made"

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || fail "lintian reports errors"
else
  echo "package-check: lintian is not installed (scripts/setup.sh installs it); skipped" >&2
fi

# A printer lets start-up run to the main window; without one the program
# must still get as far as the table check and say why it stops.
printer=yes
"$here/scripts/printer.sh" >/dev/null 2>&1 || printer=no

# start <program> <name> [arguments...]: runs it in a private session below
# $scratch/<name>, from a folder of its own.
start() {
  local program=$1 name=$2
  shift 2
  local home=$scratch/$name/home
  mkdir -p "$home" "$scratch/$name/cwd" "$scratch/$name/runtime" "$scratch/$name/xdg"
  chmod 700 "$scratch/$name/runtime"
  local status=0
  (cd "$scratch/$name/cwd" &&
    env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$scratch/$name/runtime" \
      XDG_CONFIG_DIRS="$scratch/$name/xdg" QT_QPA_PLATFORM=offscreen \
      timeout 120 "$program" --quit-after-start "$@") \
    >"$scratch/$name/out" 2>"$scratch/$name/err" || status=$?
  if [ "$status" = 124 ]; then
    fail "$name: the program did not end after start-up"
  elif [ "$printer" = yes ] && [ "$status" != 0 ]; then
    cat "$scratch/$name/err" >&2
    fail "$name: the program ended with status $status"
  elif [ "$printer" = no ] && ! grep -q "no printers installed" "$scratch/$name/err"; then
    cat "$scratch/$name/err" >&2
    fail "$name: the program ended with status $status"
  fi
}

# has <workspace> <name>: the workspace was made and filled, and the program
# (when it could reach its main window) started in it.
has() {
  local ws=$1 name=$2 f
  if [ "$printer" = yes ] && ! grep -qxF "Quillory started in $ws" "$scratch/$name/out"; then
    fail "$name: the program did not start in $ws: $(cat "$scratch/$name/out")"
  fi
  for f in data/quillory.db progconf.db quillory.ini customerlbl.lwl pictures/splash.png \
    "text files/email_invoice_standard_message.txt" PDF/INVOICES PDF/CREDITNOTES; do
    [ -e "$ws/$f" ] || fail "$name: $ws/$f is missing"
  done
}

# The Debian package, unpacked as dpkg would place it. It depends on what the
# program loads at run time, the documents' font family included.
root=$scratch/deb-root
dpkg-deb -x "$deb" "$root"
for needed in libqt6sql6-sqlite qt6-qpa-plugins fonts-dejavu-core; do
  dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -qw "$needed" ||
    fail "the package does not depend on $needed"
done
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null ||
  fail "appstreamcli rejects the metainfo file"
[ "$("$root/usr/bin/quillory" --version)" = "quillory $version" ] || fail "--version is not $version"
start "$root/usr/bin/quillory" deb
has "$scratch/deb/home/.local/share/quillory" deb

# The portable tarball: install.sh writes the alias for the folder it lies in,
# into the user's engine configuration or, run by root, the installation-wide
# one (here a private folder of XDG_CONFIG_DIRS, never the machine's own).
mkdir -p "$scratch/portable/home" "$scratch/portable/xdg"
tar -xzf "$tarball" -C "$scratch/portable"
folder=$scratch/portable/quillory-${version}-portable
env -i PATH="$PATH" HOME="$scratch/portable/home" XDG_CONFIG_DIRS="$scratch/portable/xdg" \
  sh "$folder/install.sh" >/dev/null
[ ! -e "$folder/BDEInst.dll" ] || fail "portable: install.sh left the engine installer library"
grep -qsF "PATH:\"$folder/data\"" "$scratch/portable/home/.config/quillory/engine.cfg" \
  "$scratch/portable/xdg/quillory/engine.cfg" || fail "portable: the alias does not name $folder/data"
start "$folder/bin/quillory" portable
has "$folder" portable
[ ! -e "$scratch/portable/home/.local/share/quillory" ] ||
  fail "portable: a workspace was made in the user's data folder"

echo "package-check: $(basename "$deb") and $(basename "$tarball") install and start (printer: $printer)"
