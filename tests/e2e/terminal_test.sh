#!/bin/sh
# dovuza in tmux under the terminals a new user has: colours under TERM=xterm, screen and
# linux (8 colours, 64 pairs); the line-drawing set in the C locale; TERM=dumb refused
# with the terminal untouched; SIGQUIT restoring the terminal; and the DOS shell (the
# user's own TERM, a resize while in it applied on return); the whole notice on a terminal
# too small for the screen; a direct-colour terminal, NO_COLOR and ESCDELAY.
set -eu
program=$1
socket="orva-e2e-term-$$"
. "$(dirname "$0")/tmux_harness.sh"

session=none
screen_with_attributes() { tm capture-pane -p -e -t "$session"; }
pane() { tm display-message -p -t "$session" "$1"; }
keys() { tm send-keys -t "$session" "$@"; }
fail() { echo "$session: $1" >&2; screen >&2; exit 1; }  # says which run failed
runs=0
run() {  # run COMMAND: in a new session (in the work folder), with a plain shell
    runs=$((runs + 1))
    session="t$runs"
    tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
        "cd '$work' && echo SHELL-SCREEN && SHELL=/bin/sh $1; echo EXIT=\$?; sleep 60"
}
terminal_is_back() {
    [ "$(pane '#{alternate_on}')" = 0 ] || fail "still in the alternate screen"
    [ "$(pane '#{mouse_any_flag}')" = 0 ] || fail "mouse reporting still on"
    [ "$(pane '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden"
}
esc=$(printf '\033')
so=$(printf '\016')

# 1. Colours on 8-colour terminals: the grey About box, the red hot letters of the menu bar.
for term in xterm screen linux; do
    run "env TERM=$term '$program'"
    wait_for "About ORVA"
    screen_with_attributes | grep -qF "${esc}[47m" || fail "TERM=$term: no grey background"
    screen_with_attributes | grep -qF "${esc}[31m" || fail "TERM=$term: no red foreground"
done

# 2. The C locale: frames in the terminal's line-drawing set, shades as ASCII.
run "env LANG=C LC_ALL=C TERM=xterm '$program'"
wait_for "About ORVA"
screen_with_attributes | grep -qF "${so}lq" || fail "no line-drawing corner and line"
screen | grep -qF "...." || fail "no ASCII background"

# 3. TERM=dumb: a message on standard error, exit 1, the terminal untouched.
run "env TERM=dumb '$program' 2>err.txt"
wait_for "EXIT=1"
grep -qF "cannot place the cursor" "$work/err.txt" || fail "no message on standard error"
terminal_is_back
[ "$(screen | grep -c .)" = 2 ] || fail "the terminal was written to"

# 4. SIGQUIT: the terminal is restored before the signal takes its course.
run "sh -c 'echo \$\$ > pid.txt; exec \"$program\"'"
wait_for "About ORVA"
kill -QUIT "$(cat "$work/pid.txt")"
wait_for "EXIT=131"
terminal_is_back

# 5. The DOS shell gets the user's own TERM, and a resize while in it is applied on return;
# then a terminal too small for the screen shows the whole notice, and the screen returns.
run "env TERM=orva-unknown '$program'"
wait_for "About ORVA"
keys Enter
wait_for "Open file"
keys Escape
wait_for "Alt-X Exit"
keys M-f
wait_for "DOS shell"
keys d
wait_for "Type EXIT to return..."
keys 'echo "the shell has TERM=$TERM"' Enter
wait_for "the shell has TERM=orva-unknown"
tm resize-window -t "$session" -x 80 -y 50
keys exit Enter
wait_for "Alt-X Exit"
screen | sed -n 50p | grep -qF "Alt-X Exit" || fail "the screen did not follow the resize"
# Too small a terminal: the notice in place of the screen is whole, wrapped at its width.
tm resize-window -t "$session" -x 70 -y 20
wait_for "(now 70 x 20)."
wait_for "at least 80 x 25 characters"
tm resize-window -t "$session" -x 80 -y 25
wait_for "Alt-X Exit"
keys M-x
wait_for "EXIT=0"

# 6. Direct colour (TERM=xterm-direct, where colour numbers are RGB values): the bright
# colours as theirs, such as the About box's white frame, not near-black numbers.
run "env TERM=xterm-direct '$program'"
wait_for "About ORVA"
screen_with_attributes | grep -qF "${esc}[38;2;255;255;255m" || fail "xterm-direct: no bright white"
screen_with_attributes | grep -qE "${esc}\[38;2;0;0;([89]|1[0-5])m" && fail "xterm-direct: near-black bright colours"

# 7. NO_COLOR: the black-and-white palette, grey without the red hot letters.
run "env NO_COLOR=1 TERM=xterm '$program'"
wait_for "About ORVA"
screen_with_attributes | grep -qF "${esc}[47m" || fail "NO_COLOR: no grey"
screen_with_attributes | grep -qF "${esc}[31m" && fail "NO_COLOR: still in colour"

# 8. ESCDELAY: Alt-X sent as Esc and x a tenth of a second apart still quits.
run "env ESCDELAY=1000 '$program'"
wait_for "About ORVA"
keys Enter
wait_for "Open file"
keys Escape  # a lone Esc: taken as one once the second has passed
wait_for "Alt-X Exit"
keys Escape
sleep 0.1
keys x
wait_for "EXIT=0"
echo "ok"
