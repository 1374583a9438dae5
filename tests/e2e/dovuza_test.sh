#!/bin/sh
# dovuza in tmux (80 x 25): start without a file (About, then the Open dialog, Esc,
# Alt-X and the shell screen back), the resource file missing (exit 255 and the
# message), the fatal report of the table layer (layout, key, exit code), a start-up
# name that does not exist (reported, then About and Open), and the demo playing a
# short script.
set -eu
program=$1
probe=$2
socket="orva-e2e-app-$$"
. "$(dirname "$0")/tmux_harness.sh"

session=none
keys() { tm send-keys -t "$session" "$@"; }
runs=0
run() {  # run COMMAND: in a new session (in the work folder); earlier ones stay until the end
    runs=$((runs + 1))
    session="e2e$runs"
    tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
        "cd '$work' && echo SHELL-SCREEN && $1; echo EXIT=\$?; sleep 60"
}

# 1. No argument: About, then the Open dialog; Esc; Alt-X restores the shell screen.
run "'$program'"
wait_for "About ORVA"
wait_for "Version 1.3e"
wait_for "Accept the settings in this dialog box"
keys Enter
wait_for "Open file"
keys Escape
wait_gone "Open file"
wait_for "F1 Help  F5 Zoom  F6 Next  F10 Menu  Alt-D Demo  Alt-X Exit"
keys M-f
wait_for "Change dir..."
keys Escape
wait_gone "Change dir..."
wait_for "Alt-X Exit"
keys M-x
wait_for "EXIT=0"
screen | grep -qF "SHELL-SCREEN" || fail "the shell screen did not come back"
screen | grep -qF "About ORVA" && fail "the program's screen is still shown"
screen | grep -qF "MEMORY NOT RELEASED" && fail "a memory report after a normal end"

# 2. The resource file missing: two bells, the message and exit code 255.
cp "$program" "$work/dovuza"
run "./dovuza | od -c | head -3"
wait_for "EXIT="
screen | grep -qF '\a  \a   E   R   R   O   R   :' || fail "no bells and message"
run "./dovuza"
wait_for "EXIT=255"
screen | grep -qF "ERROR:  Stream OPEN!" || fail "no resource file message"
rm "$work/dovuza"

# 3. The fatal report: at the top of the shell screen, then a key ends the program.
run "'$probe' 101"
wait_for "Press any key to continue."
top=$(screen | head -9)
expected=$(printf '%s\n' "" "Program halted." "Error # 101 (Disk write error (probable cause: Disk Full).)" \
    "Writing PLANTS.DBF" "record 12" "field NOTES" "Press any key to continue." \
    "--------------------------------------------------------------------------------")
[ "$(printf '%s\n' "$top" | head -8)" = "$expected" ] || fail "fatal report layout differs"
keys x
wait_for "EXIT=101"
# The report reads the C library's heap statistics, which a sanitizer's allocator does not keep.
if [ "${ORVA_SANITIZED:-0}" != 1 ]; then
    screen | grep -qF "MEMORY NOT RELEASED!  " || fail "no memory report after the fatal end"
fi

# 4. The demo plays a script from the current folder: a message, the File menu, Alt-X.
printf 'T 150\r\nM Welcome to the ORVA demo\r\nW 600\r\nK kbEsc\r\nK kbAltF\r\nW 400\r\nK kbEsc\r\nK kbAltX\r\n' \
    > "$work/DAZUZUZA.SCR"
# A name that does not exist is reported; About and the Open dialog follow.
run "'$program' nofile"
wait_for "was not found."
screen | grep -qF "nofile.DBF" || fail "the missing name is not shown"
keys Enter
wait_for "About ORVA"
keys Enter
wait_for "Open file"
keys Escape
wait_for "Alt-X Exit"
keys M-d
wait_for "Start the self-running demo?"
keys y
wait_for "Welcome to the ORVA demo"
wait_gone "Welcome to the ORVA demo"
wait_for "Change dir..."
wait_for "EXIT=0"
echo "ok"
