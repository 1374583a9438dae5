# The tmux harness the end-to-end scripts share. Source it after setting `socket`, the name
# of the script's own tmux server. It gives a fresh folder `work` that goes at the end with
# the server, tm (tmux on that server), screen (the text of the session named by `session`,
# "e2e" when none is set), fail (a message and the screen on standard error, then exit 1),
# and wait_for TEXT / wait_gone TEXT (poll the screen for up to 10 seconds until the text
# shows / is gone).
unset TMUX  # a test run from inside tmux still gets its own server
work=$(mktemp -d)
tm() { tmux -L "$socket" "$@"; }
cleanup() { tm kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT INT TERM

screen() { tm capture-pane -p -t "${session:-e2e}"; }
fail() {
    echo "$1" >&2
    screen >&2
    exit 1
}
wait_for() {
    i=0
    while ! screen | grep -aqF -- "$1"; do
        i=$((i + 1))
        [ "$i" -le 200 ] || fail "timed out waiting for: $1"
        sleep 0.05
    done
}
wait_gone() {
    i=0
    while screen | grep -aqF -- "$1"; do
        i=$((i + 1))
        [ "$i" -le 200 ] || fail "still on the screen: $1"
        sleep 0.05
    done
}
