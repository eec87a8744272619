#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the bundled sample scan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
exec "$root/build/bin/Quarvex" "$root/samples/sample01.dzt"
