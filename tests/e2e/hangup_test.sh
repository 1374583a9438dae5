#!/bin/sh
# The terminal closed under the program (tmux kill-session: end of input, then SIGHUP),
# twenty times on a working copy of the landscape sample with a list shown: each time the
# program ends by itself, the lists are saved in PLANTS.HST and no temporary is left.
# Then a file size limit below the size of the index: the index cannot be written, the
# program says so and goes on (it is not ended by SIGXFSZ) and leaves no PLANTS.IND.$$$.
# Usage: hangup_test.sh PROGRAM SAMPLE_DIR
set -eu
program=$1
sample=$2
socket="orva-e2e-hangup-$$"
. "$(dirname "$0")/tmux_harness.sh"
# wait_exit PID: the program ends by itself within 10 seconds. Its shell goes with the
# session, so the ended program waits as a zombie until init reaps it, and kill -0 still
# succeeds on it: a zombie has ended.
ended() { ! kill -0 "$1" 2>/dev/null || grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
wait_exit() { poll ended "$1" || fail "the program did not end after the hang-up"; }
start() {  # start SHELL_PREFIX: the program on PLANTS in a new session, its PID in $work/pid
    rm -f "$work/pid"
    tm -f /dev/null new-session -d -s e2e -x 80 -y 25 \
        "cd '$work' && $1 sh -c 'echo \$\$ > pid; exec \"$program\" plants'; echo EXIT=\$?; sleep 30"
    poll test -s "$work/pid" || fail "the program did not start"
}

cp "$sample/PLANTS.DBF" "$work/"
trial=1
while [ "$trial" -le 20 ]; do
    rm -f "$work/PLANTS.HST"
    start ""
    wait_for "Plant Record File Count"
    tm send-keys -t e2e M-e
    wait_for "Show All Names"
    tm send-keys -t e2e s
    wait_for "Plant Name List Count: "
    tm kill-session -t e2e
    wait_exit "$(cat "$work/pid")"
    [ -s "$work/PLANTS.HST" ] || fail "trial $trial: no PLANTS.HST after the hang-up"
    for tmp in "$work"/*.\$\$\$ "$work"/*.pack; do
        [ ! -e "$tmp" ] || fail "trial $trial: $tmp was left"
    done
    trial=$((trial + 1))
done

# 8 blocks of 512 bytes: the table opens, its index of several kilobytes cannot be built.
rm -f "$work/PLANTS.IND" "$work/PLANTS.HST"
start "ulimit -f 8 &&"
wait_for "DBFError:101"
screen | grep -aqF "EXIT=" && fail "the program ended on the file size limit"
[ ! -e "$work/PLANTS.IND.\$\$\$" ] || fail "a partial PLANTS.IND.\$\$\$ was left"
exit 0
