#!/usr/bin/env bash
# Sets up the machine, builds, prepares the local workspace and starts Quillory in it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"
"$here/scripts/workspace.sh" "$here/workspace" "$here/build"
"$here/scripts/printer.sh" || echo "warning: no printer could be set up; Quillory needs one to start" >&2
cd "$here/workspace"
exec "$here/build/src/app/quillory" "$@"
