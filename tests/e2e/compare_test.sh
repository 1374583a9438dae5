#!/bin/sh
# The landscape sample in tmux at 80 x 25 and at 160 x 50 (where the windows open tiled and
# the Plant List shows common names): Show All Names, three plants marked (Ins, Space and a
# click on the mark column), Compare marked (Record menu) shows
# them side by side with their names in the header row (at 80 columns the three fit), the
# notes at the bottom, and F1 in the comparison opens its topic.
# Usage: compare_test.sh PROGRAM SAMPLE_DIR
set -eu
program=$1
sample=$2
socket="orva-e2e-compare-$$"
. "$(dirname "$0")/tmux_harness.sh"

cp "$sample/PLANTS.DBF" "$work/"
for size in "80 25" "160 50"; do
    set -- $size
    tm -f /dev/null new-session -d -s e2e -x "$1" -y "$2" "cd '$work' && '$program' plants; echo EXIT=\$?; sleep 30"
    wait_for "Landscape Plant List"
    keys M-e s
    wait_listed
    # Tiled on a wide screen the Plant List stands a row higher, at the desktop's top left.
    if [ "$1" -gt 80 ]; then top=2; markx=1; else top=3; markx=2; fi
    # The first three names, once the window has them where this size puts it.
    three_names() {
        names=$(screen | sed -n "$((top + 1)),$((top + 3))p" | sed -E 's/^[^║│]*[║│].//; s/  .*//')
        third=$(printf '%s\n' "$names" | sed -n 3p)
        [ -n "$third" ]
    }
    poll three_names || fail "the sample lists fewer than three plants"
    first=$(printf '%s\n' "$names" | sed -n 1p)
    second=$(printf '%s\n' "$names" | sed -n 2p)
    keys IC Down
    keys Space
    click "$markx" $((top + 2))  # the third name's mark column
    wait_for "Marked: 3"
    if [ "$1" -gt 80 ]; then
        common=$(screen | sed -n "$((top + 1))p")
        printf '%s' "$common" | grep -aqE '[a-z] {5,}[A-Z][a-z]+' || fail "no common name beside the first name"
    fi
    screen | sed -n "$((top + 1)),$((top + 3))p" | grep -c "√" | grep -qx 3 || fail "three marks not shown"
    keys M-r p
    wait_for "Compare Plants"
    header=$(screen | grep -a "\*PLANT NAME:" || true)
    for name in "$first" "$second" "$third"; do
        short=$(printf "%s" "$name" | cut -c1-8)  # a long name wraps in its column
        printf '%s' "$header" | grep -aqF -- "$short" || fail "$name is not in the comparison's header at $1 x $2"
    done
    wait_for "FAMILY:"
    keys C-PageDown
    wait_for "*NOTES:"
    keys F1
    wait_for "Compare marked plants"
    keys Escape
    wait_gone "Compare marked plants"
    keys Escape
    wait_gone "Compare Plants"
    keys M-x
    wait_for "EXIT=0"
    tm kill-session -t e2e
done
