#!/usr/bin/env bash
# Fails when a tracked C++ source differs from the repository's .clang-format (Debian's
# clang-format; tools/setup_machine.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
echo "clang-format: every C++ source is formatted"
