#!/usr/bin/env bash
# Builds MOSSBANK and starts it in the samples folder, which holds a startup pattern worth watching.
set -euo pipefail
# A pattern named on the command line is taken relative to where the command was given.
args=()
for a in "$@"; do
  if [ -e "$a" ]; then args+=("$(realpath "$a")"); else args+=("$a"); fi
done
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target mossbank
cd samples
exec ../build/app/mossbank "${args[@]}"
