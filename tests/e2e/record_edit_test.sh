#!/bin/sh
# Record editing in a real terminal (tmux, 80 x 25) on a working copy of the landscape
# sample without its lists: Record Add draws the form between the menu bar and the status
# line; the first record gets typed fields, a Class chosen from its drop-down with the
# keyboard and a Type chosen with the mouse; a second record gets only a name. Both show
# in the Plant List, the first in the Record Display. The second is renamed by Modify
# (answer No), then deleted, the file packed, the program quit. The independent reader then
# finds exactly the sample's records and the first new one, with the values chosen.
# Usage: record_edit_test.sh PROGRAM SAMPLE_DIR READER
set -eu
program=$1
sample=$2
reader=$3
socket="orva-e2e-edit-$$"
. "$(dirname "$0")/tmux_harness.sh"
# row_of TEXT: the 0-based screen row of the first line that holds TEXT.
row_of() { screen | grep -anF -- "$1" | head -n 1 | cut -d: -f1 | awk '{ print $1 - 1 }'; }
read_table() { /usr/bin/python3 "$reader" "$work/PLANTS.DBF" COMMONNAME FAMILY PLT_CLASS PLT_TYPE; }

cp "$sample/PLANTS.DBF" "$work/"
expected=$(read_table | sed 1d | grep -a '^0|')

tm -f /dev/null new-session -d -s e2e -x 80 -y 25 "cd '$work' && '$program' plants; echo EXIT=\$?; sleep 30"
wait_for "Landscape Plant List"
wait_for "Plant Name List Count: 0"

tm send-keys -t e2e M-r
wait_for "Add..."
tm send-keys -t e2e a
wait_for "Add Landscape Plant Record"
[ "$(row_of "Add Landscape Plant Record")" -eq 1 ] || fail "the form's frame is not on row 1"
[ "$(row_of "Notes:")" -eq 19 ] || fail "the notes are not on row 19"
screen | sed -n 24p | grep -aq "╚" || fail "the form's bottom is not on row 23"
screen | sed -n 25p | grep -aqF "F1 Help" || fail "the status line is gone"

tm send-keys -t e2e -l "Testia nova"
tm send-keys -t e2e Tab
tm send-keys -t e2e -l "Test herb"
tm send-keys -t e2e Tab
tm send-keys -t e2e -l "Testaceae"
tm send-keys -t e2e Tab Tab  # past the ID code to Class
tm send-keys -t e2e Down
wait_for "Herbaceous Orn."
tm send-keys -t e2e Down Enter  # the entry after "No Choice"
wait_gone "Herbaceous Orn."
click 35 7  # the Type field's [↓]
wait_for "Semi-Evergreen"
click 22 "$(row_of "Deciduous")"
wait_gone "Semi-Evergreen"
tm send-keys -t e2e M-a
wait_for "Add another record to the datafile?"
tm send-keys -t e2e M-y
wait_gone "Add another record"
tm send-keys -t e2e -l "Testia secunda"
tm send-keys -t e2e M-a
wait_for "Add another record to the datafile?"
tm send-keys -t e2e M-n
wait_for "Plant Name List Count: 2"

tm send-keys -t e2e Enter
wait_for "│ Test herb"  # the first record's block in the Record Display
tm send-keys -t e2e Down Enter

tm send-keys -t e2e M-r
wait_for "Modify..."
tm send-keys -t e2e m
wait_for "Edit Landscape Plant Record"
tm send-keys -t e2e -l "Testia tertia"
tm send-keys -t e2e M-d
wait_for "The plant name has changed."
tm send-keys -t e2e M-n
wait_for "Testia tertia"
[ "$(listed | tr '\n' ',')" = "Testia nova,Testia tertia," ] || fail "the list is not the new name and the first: $(listed)"

tm send-keys -t e2e Down  # the highlight stayed on the first name
tm send-keys -t e2e M-r
wait_for "Delete..."
tm send-keys -t e2e d
wait_for "Delete: Testia tertia?"
tm send-keys -t e2e M-k
wait_for "Plant Name List Count: 1"

tm send-keys -t e2e M-u
wait_for "Pack File"
tm send-keys -t e2e p
wait_for "Packing will permanently remove"
tm send-keys -t e2e M-k
wait_for "Pack the database?"
tm send-keys -t e2e M-k
wait_gone "Pack the database?"
tm send-keys -t e2e M-x
wait_for "EXIT=0"

actual=$(read_table)
want=$(printf '%s\n%s\n' "$expected" "0|Testia nova|Test herb|Testaceae|Tree|Deciduous" | LC_ALL=C sort)
count=$(printf '%s\n' "$want" | wc -l)
[ "$(printf '%s\n' "$actual" | sed -n 1p)" = "$count" ] || fail "the file holds $(printf '%s\n' "$actual" | sed -n 1p) records, not $count"
[ "$(printf '%s\n' "$actual" | sed 1d | LC_ALL=C sort)" = "$want" ] || {
    printf '%s\n' "$actual" | sed 1d | LC_ALL=C sort | diff - "$(printf '%s\n' "$want" > "$work/want"; echo "$work/want")" >&2 || true
    fail "the file does not hold what the user did"
}
