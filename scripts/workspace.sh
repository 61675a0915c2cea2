#!/usr/bin/env bash
# Prepares a ready-to-use workspace: the start directory Quillory runs in, with
# its data folder, PDF folders, message texts, pictures, the version file and
# the other files it expects beside it.
#   workspace.sh <workspace folder> <build folder>
set -euo pipefail
ws=${1:?workspace folder}
build=${2:?build folder}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$ws/data" "$ws/PDF/INVOICES" "$ws/PDF/CREDITNOTES" "$ws/text files" "$ws/pictures"
# Shipped files are copied only when missing, so a user's own edits are kept.
if [ -d "$here/resources/workspace" ]; then
  cp -rn "$here/resources/workspace/." "$ws/"
fi
[ -e "$ws/pictures/splash.png" ] || cp "$here/resources/pictures/splash.png" "$ws/pictures/splash.png"
# The version file always follows the build, so the About window shows the real version.
if [ -f "$build/progconf.db" ]; then
  cp "$build/progconf.db" "$ws/progconf.db"
else
  echo "workspace.sh: $build/progconf.db is missing (build first)" >&2
  exit 1
fi
