#!/usr/bin/env bash
# Sets up the machine, builds, and runs the whole test suite through CTest.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"
cd "$here/build"
# The secret-store tests need a session bus; give the whole run one of its own.
exec dbus-run-session -- ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@"
