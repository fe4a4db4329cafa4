#!/usr/bin/env bash
# Builds MOSSBANK and starts it in the samples folder, which holds a startup pattern worth watching.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target mossbank
cd samples
exec ../build/app/mossbank "$@"
