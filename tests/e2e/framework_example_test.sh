#!/bin/sh
# The framework's example program in tmux (80 x 25): the menu opens with F10 and with
# the mouse, a menu item runs, Alt-X quits, and the shell screen comes back.
set -eu
program=$1
unset TMUX  # a test run from inside tmux still gets its own server
socket="orva-e2e-fw-$$"
tm() { tmux -L "$socket" "$@"; }
cleanup() { tm kill-server 2>/dev/null || true; }
trap cleanup EXIT INT TERM

screen() { tm capture-pane -p -t e2e; }
# wait_for TEXT: polls the screen for up to 5 seconds.
wait_for() {
    i=0
    while ! screen | grep -qF -- "$1"; do
        i=$((i + 1))
        if [ "$i" -gt 100 ]; then
            echo "timed out waiting for: $1" >&2
            screen >&2
            exit 1
        fi
        sleep 0.05
    done
}
# click X Y: a left click at the 0-based cell, as an SGR mouse report.
click() {
    x=$(($1 + 1)); y=$(($2 + 1))
    hex=$(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$x" "$y" "$x" "$y" | od -An -tx1)
    # shellcheck disable=SC2086
    tm send-keys -t e2e -H $hex
}

tm -f /dev/null new-session -d -s e2e -x 80 -y 25 "$program; echo EXIT=\$?; sleep 30"
wait_for "Window 2"
wait_for "F5 Zoom"

# F10 highlights the menu bar; Down opens the first menu.
tm send-keys -t e2e F10
wait_for "System"
tm send-keys -t e2e Down
wait_for "About"
tm send-keys -t e2e Escape
sleep 0.1
tm send-keys -t e2e Escape
wait_for "F5 Zoom"

# A click on "File" opens it; a click on "Open window" runs the item.
click 5 0
wait_for "Open window"
# The File box opens at column 3; its item texts start at column 5.
row=$(screen | grep -n "Open window" | head -1 | cut -d: -f1)
click 8 $((row - 1))
wait_for "Window 3"

tm send-keys -t e2e M-x
wait_for "EXIT=0"
if screen | grep -qF "Window"; then
    echo "the program's screen is still shown after it ended" >&2
    screen >&2
    exit 1
fi
echo "ok"
