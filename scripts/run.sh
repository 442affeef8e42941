#!/usr/bin/env bash
# Installs what is missing, builds Tessaroo and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
exec ./build/tessaroo
