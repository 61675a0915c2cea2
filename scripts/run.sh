#!/usr/bin/env bash
# Sets up the machine, builds, prepares the local workspace and starts Quillory in it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"
"$here/scripts/workspace.sh" "$here/workspace" "$here/build"
"$here/scripts/printer.sh" >/dev/null || echo "warning: no printer could be set up; Quillory needs one to start" >&2
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "Quillory is a desktop program: start it from a desktop session (DISPLAY is not set)." >&2
  exit 1
fi
cd "$here/workspace"
exec "$here/build/src/app/quillory" --workspace "$here/workspace" "$@"
