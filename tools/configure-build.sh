#!/usr/bin/env bash
# Configures the build folder of tools/test.sh and tools/run.sh.
#
#   tools/configure-build.sh BUILD [CMAKE_ARGUMENT...]
#
# A new folder is built with Ninja (unless CMAKE_GENERATOR names another):
# under make, a target's units wait until every library it links is built
# whole, so the test programs compiled only once the last room was archived,
# and their run came after the whole build. Ninja makes only a link wait for
# the libraries: the test programs compile beside the rooms and link as soon
# as the last room is archived. A folder configured before keeps its own
# generator (cmake refuses to change it).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:?build folder}
shift
generator=()
if [ ! -f "$BUILD/CMakeCache.txt" ] && [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
exec cmake -S "$ROOT" -B "$BUILD" "${generator[@]}" "$@"
