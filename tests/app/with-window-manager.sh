#!/usr/bin/env bash
# Runs a test program on a virtual X screen under a window manager (Openbox), so that its
# windows get the title bars and borders a desktop draws around them. The screen is 1920 by 1080
# unless VALTOR_SCREEN_SIZE names another ("1366x768").
#   with-window-manager.sh program [arguments...]
set -euo pipefail
exec xvfb-run -a -s "-screen 0 ${VALTOR_SCREEN_SIZE:-1920x1080}x24" bash -c '
  ready=$(mktemp -u)
  # The program reads what the manager supports when it starts: it starts once the manager runs.
  openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 300); do [ -e "$ready" ] && break; sleep 0.1; done
  if [ ! -e "$ready" ]; then
    echo "with-window-manager.sh: openbox did not start" >&2
    kill "$wm" 2>/dev/null || true
    exit 1
  fi
  rm -f "$ready"
  status=0
  "$@" || status=$?
  kill "$wm" 2>/dev/null || true
  exit "$status"
' _ "$@"
