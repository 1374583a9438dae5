# The tmux harness the end-to-end scripts share. Source it after setting `socket`, the name
# of the script's own tmux server. It gives a fresh folder `work` that goes at the end with
# the server, tm (tmux on that server), screen (the text of the session named by `session`,
# "e2e" when none is set), fail (a message and the screen on standard error, then exit 1),
# poll COMMAND... (runs the command every 50 ms until it succeeds, for up to 10 seconds;
# false when it never did), wait_for TEXT / wait_gone TEXT (poll the screen until the text
# shows / is gone, else fail), click X Y (a left click at a 0-based cell of session e2e) and listed
# (the names in the program's Plant List).
unset TMUX  # a test run from inside tmux still gets its own server
work=$(mktemp -d)
tm() { tmux -L "$socket" "$@"; }
cleanup() { tm kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT INT TERM

screen() { tm capture-pane -p -t "${session:-e2e}"; }
fail() {
    echo "$1" >&2
    screen >&2 2>/dev/null || true  # no screen yet before the session starts
    exit 1
}
poll() {
    polls=0
    until "$@"; do
        polls=$((polls + 1))
        [ "$polls" -le 200 ] || return 1
        sleep 0.05
    done
}
# keys KEY...: tmux key names sent to the session.
keys() { tm send-keys -t e2e "$@"; }
shows() { screen | grep -aqF -- "$1"; }
hides() { ! shows "$1"; }
wait_for() { poll shows "$1" || fail "timed out waiting for: $1"; }
wait_gone() { poll hides "$1" || fail "still on the screen: $1"; }
# The Plant List's count line is there before a search or Show All Names has listed anything.
listed() { screen | grep -aqE 'Plant Name List Count: [1-9]'; }
wait_listed() { poll listed || fail "timed out waiting for names in the Plant List"; }
# click X Y: a left click at the 0-based cell, as an SGR mouse report.
click() {
    x=$(($1 + 1)); y=$(($2 + 1))
    hex=$(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$x" "$y" "$x" "$y" | od -An -tx1)
    # shellcheck disable=SC2086
    tm send-keys -t e2e -H $hex
}
# The names in the Plant List: rows 3..17 between the window's left border and the scroll
# bar, the border double or single as the window has the focus or not (the screen is
# UTF-8, so cut by the border characters, not by columns).
listed() {
    screen | sed -n '4,18p' | sed -E 's/^[^║│]*[║│] //; s/ *(▲|▼|■|▒)[║│].*//' | grep -av '^$' || true
}
