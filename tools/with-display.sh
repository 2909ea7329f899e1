#!/usr/bin/env bash
# Runs a command on the current display, or on a virtual X server (xvfb-run -a) when there
# is none.
#
# xvfb-run -a takes the first display number without a lock file and only then starts the
# server, so two runs starting at once take the same number and one fails ("Xvfb failed to
# start"). Starts are therefore taken one at a time under a lock, which the command gives
# back as soon as it runs: the server is up and its number taken by then.
set -euo pipefail
if [ -n "${ARDENO_DISPLAY_LOCK_FD:-}" ]; then
    fd=$ARDENO_DISPLAY_LOCK_FD
    unset ARDENO_DISPLAY_LOCK_FD
    flock -u "$fd"
    eval "exec $fd>&-"
    exec "$@"
fi
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
exec 9>>"/tmp/ardeno-xvfb-start.$(id -u).lock"
flock 9
ARDENO_DISPLAY_LOCK_FD=9 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
