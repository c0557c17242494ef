#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the
# game (for example --headless --frames 600, or --language ja).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/install-deps.sh"
"$here/build.sh"
exec "$here/../${BUILD_DIR:-build}/mewlchime" "$@"
