#!/bin/sh
# Two copies of dovuza on one folder, as two people on a shared network folder: the first
# opens PLANTS for changes; the second gets the notice that another copy has it open for
# changes, browses it and closes it without writing its choice lists; the first adds a
# record and quits; the second, opening the file again, has it for changes and sees the
# new record.
# Usage: shared_folder_test.sh PROGRAM SAMPLE_DIR
set -eu
program=$1
sample=$2
socket="orva-e2e-shared-$$"
. "$(dirname "$0")/tmux_harness.sh"
keys() { tm send-keys -t "$session" "$@"; }
start() {  # start SESSION: a copy of the program on PLANTS in the work folder
    tm -f /dev/null new-session -d -s "$1" -x 80 -y 25 "cd '$work' && '$program' plants; echo EXIT=\$?; sleep 30"
    session=$1
}

cp "$sample/PLANTS.DBF" "$work/"
start writer
wait_for "Plant Record File Count:"
records=$(screen | grep -ao "Plant Record File Count: [0-9]*" | grep -o "[0-9]*$")

start reader
wait_for "PLANTS.DBF is open for changes in"
wait_for "It opens here for reading only."
keys Enter
wait_gone "for reading only"
keys M-e
wait_for "Show All Names"
keys s
wait_for "Plant Name List Count: $records"
keys F4
wait_gone "Landscape Plant List"
[ ! -e "$work/PLANTS.HST" ] || fail "the copy that only read the file wrote its choice lists"

session=writer
keys M-r
wait_for "Add..."
keys a
wait_for "Add Landscape Plant Record"
keys -l "Testia nova"
keys M-a
wait_for "Add another record to the datafile?"
keys M-n
wait_for "Plant Record File Count: $((records + 1))"
keys M-x
wait_for "EXIT=0"
[ -e "$work/PLANTS.HST" ] || fail "the copy that had the file open for changes did not save its choice lists"

session=reader
keys F3
wait_for "Open file"
keys -l "PLANTS"
keys Enter
wait_for "Plant Record File Count: $((records + 1))"
hides "for reading only" || fail "opened for reading only after the other copy had closed the file"
keys M-x
wait_for "EXIT=0"
echo "ok"
