#!/bin/bash
# Every screen of Nubo, pixel for pixel as saved in tests/screens/golden: the board in each theme,
# detail level and window size, the item menus, move mode, the settings panel, the enlarged view,
# the editor in each of its modes, and repeating items with their menu and repeat row. Remake the
# pictures with
#   bash tests/screens/screens.sh capture build/nubo tests/screens/golden
# only when a screen is meant to change, and look at every picture that changed.
# Usage: test_screens.sh PATH_TO_NUBO
here=$(dirname "$0")
exec bash "$here/../screens/screens.sh" compare "${1:-}" "$here/../screens/golden"
