#!/bin/sh
# Runs check_accessible_names.py on the real program inside its own X server
# (Xvfb), window manager and D-Bus session, where Qt's AT-SPI bridge talks to
# a private accessibility bus.
#   run_accessibility_check.sh <program> <run directory>
set -e
here=$(dirname "$0")
exec xvfb-run -a -s '-screen 0 1280x1024x24' \
    dbus-run-session -- /usr/bin/python3 "$here/check_accessible_names.py" "$@"
