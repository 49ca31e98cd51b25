#!/bin/bash
# Every screen of Nubo drawn at scale 2 is, made half as large, its saved scale-1 picture but for
# anti-aliasing (the measures and limits are in tests/screens/screens.sh): nothing moved, nothing
# missing, every line as wide.
# Usage: test_screens_scaled.sh PATH_TO_NUBO
here=$(dirname "$0")
E2E_SCALE=2 exec bash "$here/../screens/screens.sh" near "${1:-}" "$here/../screens/golden"
