#!/bin/sh
# The framework's example program in tmux (80 x 25): the menu opens with F10 and with
# the mouse, a menu item runs, the example dialog works by keys and mouse (input line
# with its drop-down, radio buttons, list box, memo, file dialog), Alt-X quits, and the
# shell screen comes back.
set -eu
program=$1
socket="orva-e2e-fw-$$"
. "$(dirname "$0")/tmux_harness.sh"
: > "$work/PLANTS.DBF"


tm -f /dev/null new-session -d -s e2e -x 80 -y 25 "cd '$work' && $program; echo EXIT=\$?; sleep 30"
wait_for "Window 2"
wait_for "F5 Zoom"

# F10 highlights the menu bar; Down opens the first menu.
tm send-keys -t e2e F10
wait_for "System"
tm send-keys -t e2e Down
wait_for "About"
tm send-keys -t e2e Escape
wait_gone "About"
tm send-keys -t e2e Escape
wait_for "F5 Zoom"

# A click on "File" opens it; a click on "Open window" runs the item.
click 5 0
wait_for "Open window"
# The File box opens at column 3; its item texts start at column 5.
row=$(screen | grep -n "Open window" | head -1 | cut -d: -f1)
click 8 $((row - 1))
wait_for "Window 3"

# The example dialog (F2): a typed name goes into the drop-down's list.
tm send-keys -t e2e F2
wait_for "No file chosen"
tm send-keys -t e2e -l "Quercus"
tm send-keys -t e2e Down
dropped_down() { [ "$(screen | grep -c "Quercus")" -ge 2 ]; }
folded_up() { ! dropped_down; }
poll dropped_down || fail "the drop-down did not open"
tm send-keys -t e2e Escape
poll folded_up || fail "the drop-down did not close"
tm send-keys -t e2e M-h
# A click picks a plant in the list box.
row=$(screen | grep -n "Ilex opaca" | head -1 | cut -d: -f1)
col=$(screen | sed -n "${row}p" | sed 's/Ilex opaca.*//' | wc -m)
click "$col" $((row - 1))
tm send-keys -t e2e M-o
tm send-keys -t e2e -l "Line one"
tm send-keys -t e2e Enter
tm send-keys -t e2e -l "two"
# The file dialog lists the directory; the file is picked by typing its name.
tm send-keys -t e2e M-f
wait_for "Open file"
wait_for "PLANTS.DBF"
tm send-keys -t e2e -l "PLANTS.DBF"
tm send-keys -t e2e Enter
wait_for "File: PLANTS.DBF"
tm send-keys -t e2e M-k
wait_for "Name: Quercus"
wait_for "Kind: Herbaceous"
wait_for "Plant: Ilex opaca"
wait_for "Notes: 2 lines"
tm send-keys -t e2e Enter
wait_gone "Notes: 2 lines"

tm send-keys -t e2e M-x
wait_for "EXIT=0"
if screen | grep -qF "Window"; then
    echo "the program's screen is still shown after it ended" >&2
    screen >&2
    exit 1
fi
echo "ok"
