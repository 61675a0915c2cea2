#!/usr/bin/env bash
# Sets up the machine, builds, and runs the whole test suite through CTest in
# the release build (build/), then builds the Debian package and the portable
# tarball from it and starts each installed copy once (scripts/package-check.sh),
# then runs the suite a second time in the Debug build with AddressSanitizer
# and UndefinedBehaviorSanitizer (build-asan/), where Qt's assertions are live
# too. QUILLORY_SANITIZER_RUN=0 skips the second run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"

# The secret-store tests need a session bus; give each run one of its own.
run_suite() {
    (cd "$1" && dbus-run-session -- ctest --output-on-failure --timeout 900 -j "$(nproc)" "${@:2}")
}

"$here/scripts/build.sh" "$here/build"
run_suite "$here/build" "$@"
"$here/scripts/package-check.sh" "$here/build"

if [ "${QUILLORY_SANITIZER_RUN:-1}" != 0 ]; then
    BUILD_TYPE=Debug "$here/scripts/build.sh" "$here/build-asan" \
        -DQUILLORY_SANITIZE=ON -DQUILLORY_BUILD_BENCH=OFF
    # Any report ends the test that caused it; leaks are not counted, as the
    # desktop libraries keep their caches until exit.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    run_suite "$here/build-asan" "$@"
fi
