#!/bin/sh
# The program on a working copy of the landscape sample in tmux (80 x 25): started with
# the file argument, Show All Names, Down and Enter show the second plant's boxed record,
# Clear List, Search Plant name "acer" lists only the maples, F4 closes the file (and
# writes its lists), Alt-X quits. Then, started again with its lists made unwritable,
# SIGTERM ends it with exit code 1 and the failure on standard error.
# Usage: data_file_test.sh PROGRAM SAMPLE_DIR PLANT_FACTS
set -eu
program=$1
sample=$2
facts=$3
socket="orva-e2e-data-$$"
. "$(dirname "$0")/tmux_harness.sh"

names=$(grep '^PLANTNAME: ' "$facts" | sed 's/^PLANTNAME: //')
total=$(printf '%s\n' "$names" | wc -l)
second=$(printf '%s\n' "$names" | LC_ALL=C sort | sed -n 2p)
maples=$(printf '%s\n' "$names" | grep -aci '^acer')

cp "$sample/PLANTS.DBF" "$work/"
tm -f /dev/null new-session -d -s e2e -x 80 -y 25 "cd '$work' && '$program' plants; echo EXIT=\$?; sleep 30"
wait_for "Landscape Plant List"
wait_for "Record Display:PLANTS"
wait_for "Plant Name List Count: 0"
wait_for "Plant Record File Count: $total"

tm send-keys -t e2e M-e
wait_for "Show All Names"
tm send-keys -t e2e s
wait_for "Plant Name List Count: $total"

tm send-keys -t e2e Down Enter
wait_for "│ $second"
screen | grep -aqF "╒══" || fail "the record block has no top border"

tm send-keys -t e2e M-e
wait_for "Clear List"
tm send-keys -t e2e l
wait_for "Plant Name List Count: 0"

tm send-keys -t e2e M-s
wait_for "Plant name..."
tm send-keys -t e2e p
wait_for "Search By Plant Name"
tm send-keys -t e2e -l acer
tm send-keys -t e2e Enter
wait_for "Plant Name List Count: $maples"
[ "$(listed | grep -avc '^Acer ')" -eq 0 ] || fail "a name that is no maple is listed"
[ "$(listed | wc -l)" -eq "$(( maples < 15 ? maples : 15 ))" ] || fail "the maples are not all listed"

tm send-keys -t e2e F4
poll hides "Plant List" || fail "F4 did not close the file"
[ -f "$work/PLANTS.HST" ] || fail "closing wrote no PLANTS.HST"
[ -f "$work/PLANTS.IND" ] || fail "opening built no PLANTS.IND"

tm send-keys -t e2e M-x
wait_for "EXIT=0"

# A quit from outside whose lists cannot be saved says so once the terminal is back.
tm kill-session -t e2e
rm "$work/PLANTS.HST"
mkdir "$work/PLANTS.HST.\$\$\$"  # the temporary the lists are written to cannot be made
cat > "$work/run.sh" <<EOF
#!/bin/sh
echo \$\$ > "$work/pid"
exec "$program" plants 2> "$work/err"
EOF
tm -f /dev/null new-session -d -s e2e -x 80 -y 25 "cd '$work' && sh run.sh; echo EXIT=\$?; sleep 30"
wait_for "Landscape Plant List"
kill -TERM "$(cat "$work/pid")"
wait_for "EXIT=1"
grep -qF "the choice lists were not saved. Could not create $work/PLANTS.HST" "$work/err" || fail "no report on standard error: $(cat "$work/err")"
[ ! -e "$work/PLANTS.HST" ] || fail "a history file was written after all"
