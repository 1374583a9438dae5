#!/bin/sh
# Export and import in tmux (80 x 25), on working copies of the two samples: the maples of
# the landscape sample are exported as CSV and as DBF; then in the herbaceous sample the
# CSV is imported after a backup, the DBF of the other kind is refused, and Show All Names
# lists every record. A plant typed with accented letters, a dash and curly quotes that
# code page 437 lacks, and notes pasted with a multiplication sign, is modified, exported
# as CSV for spreadsheets and as DBF, and imported back from the spreadsheet CSV into a
# record equal to it. Python's csv module and dbfread check the files independently.
# Usage: interchange_test.sh PROGRAM SAMPLE_DIR PEER_SCRIPT
set -eu
program=$1
sample=$2
peer=$3
socket="orva-e2e-xfer-$$"
. "$(dirname "$0")/tmux_harness.sh"
# start FILE: the program on FILE in a new session, waiting for its Plant List.
start() {
    tm -f /dev/null new-session -d -s e2e -x 80 -y 25 "cd '$work' && '$program' $1; echo EXIT=\$?; sleep 30"
    wait_for "Plant Record File Count:"
}
quit() {
    tm send-keys -t e2e M-x
    wait_for "EXIT=0"
    tm kill-session -t e2e
}
# utility KEY: the Utility menu's command of that hot key.
utility() {
    tm send-keys -t e2e M-u
    wait_for "Update Field Lists"
    tm send-keys -t e2e "$1"
}
# file_format DOWNS NAME FILE_TITLE: picks a format in the open format dialog, then types
# the file name in the file dialog that follows.
file_format() {
    [ "$1" -eq 0 ] || tm send-keys -t e2e -N "$1" Down
    tm send-keys -t e2e Enter
    wait_for "$3"
    tm send-keys -t e2e -l "$2"
    tm send-keys -t e2e Enter
}
# export_as DOWNS NAME FILE: exports the Plant List in the format DOWNS below .DBF as NAME,
# waiting for FILE.
export_as() {
    utility e
    wait_for "Export File Format"
    file_format "$1" "$2" "Save file as"
    poll test -f "$work/$3" || fail "no $3"
}
count() { screen | grep -ao "Plant Record File Count: [0-9]*" | grep -o "[0-9]*$"; }
dbf_records() { /usr/bin/python3 "$peer" dbf "$1" | tail -n +2 | wc -l; }

cp "$sample/PLANTS.DBF" "$sample/HERBS.DBF" "$work/"
herbs=$(dbf_records "$work/HERBS.DBF")

start plants
tm send-keys -t e2e M-s
wait_for "Plant name..."
tm send-keys -t e2e p
wait_for "Search By Plant Name"
tm send-keys -t e2e -l acer
tm send-keys -t e2e Enter
wait_listed
maples=$(screen | grep -ao "Plant Name List Count: [0-9]*" | grep -o "[0-9]*$")
[ "$maples" -gt 0 ] || fail "no maples listed"

export_as 2 maples maples.CSV
export_as 0 maples maples.DBF

tm send-keys -t e2e C-Delete  # Clear List
wait_for "Plant Name List Count: 0"
tm send-keys -t e2e M-r
wait_for "Modify..."
tm send-keys -t e2e a
wait_for "Add Landscape Plant Record"
tm send-keys -t e2e -l "Échinacée purpurea"
tm send-keys -t e2e Tab
tm send-keys -t e2e -l "Coneflower – “purple”"
tm send-keys -t e2e -N 28 Tab  # to the notes
tm set-buffer "naïve café, Echinacea × hybrida"
tm paste-buffer -p -t e2e
wait_for "Echinacea x hybrida"
tm send-keys -t e2e M-a
wait_for "Add another record to the datafile?"
tm send-keys -t e2e M-n
wait_for "Plant Name List Count: 1"
tm send-keys -t e2e M-r
wait_for "Modify..."
tm send-keys -t e2e m
wait_for "Edit Landscape Plant Record"
tm send-keys -t e2e -N 4 Tab  # to the class
tm send-keys -t e2e -l "Herbaceous Orn."
tm send-keys -t e2e M-d
wait_gone "Edit Landscape Plant Record"
export_as 3 sheet sheet.CSV
export_as 0 echinacea echinacea.DBF
quit

plant="Échinacée purpurea|Coneflower - \`purple\`||"
notes="naïve café, Echinacea x hybrida"
sheet=$(/usr/bin/python3 "$peer" csv "$work/sheet.CSV" comma utf-8)
printf '%s\n' "$sheet" | head -n 1 | grep -aq '^30|PLANTNAME|COMMONNAME|' || fail "no field names first: $sheet"
printf '%s\n' "$sheet" | sed -n 2p | grep -aq "^30|$plant|Herbaceous Orn\.|.*|$notes\$" || fail "the plant is not in the spreadsheet CSV: $sheet"
/usr/bin/python3 "$peer" dbf "$work/echinacea.DBF" | grep -aq "^$plant|Herbaceous Orn\.|.*|$notes\$" ||
    fail "dbfread does not read the plant's letters: $(/usr/bin/python3 "$peer" dbf "$work/echinacea.DBF")"

start plants
utility i
wait_for "Create a backup file first?"
tm send-keys -t e2e n
wait_for "Import File Format"
file_format 3 sheet "Open import file"
wait_for "Plant Record File Count:"
quit
copies=$(/usr/bin/python3 "$peer" dbf "$work/PLANTS.DBF" | grep -a "^Échinacée purpurea|")
[ "$(printf '%s\n' "$copies" | wc -l)" -eq 2 ] || fail "the import did not add the plant once: $copies"
[ "$(printf '%s\n' "$copies" | sort -u | wc -l)" -eq 1 ] || fail "the imported plant differs: $copies"

rows=$(/usr/bin/python3 "$peer" csv "$work/maples.CSV" comma)
[ "$(printf '%s\n' "$rows" | wc -l)" -eq "$maples" ] || fail "the CSV does not hold $maples rows: $rows"
[ "$(printf '%s\n' "$rows" | grep -avc '^30|Acer ')" -eq 0 ] || fail "a CSV row is no maple of 30 values: $rows"
[ "$(dbf_records "$work/maples.DBF")" -eq "$maples" ] || fail "maples.DBF does not hold $maples records"

start herbs
utility i
wait_for "Create a backup file first?"
tm send-keys -t e2e y
wait_for "Import File Format"
file_format 2 maples "Open import file"
wait_for "Plant Record File Count: $((herbs + maples))"
cmp -s "$sample/HERBS.DBF" "$work/HERBS.DBK" || fail "HERBS.DBK is not the data file before the import"

utility i
wait_for "Create a backup file first?"
tm send-keys -t e2e n
wait_for "Import File Format"
file_format 0 maples "Open import file"
wait_for "Import Plant Name fieldname does"
tm send-keys -t e2e Enter
[ "$(count)" -eq "$((herbs + maples))" ] || fail "the refused table changed the count"

tm send-keys -t e2e M-e
wait_for "Show All Names"
tm send-keys -t e2e s
wait_for "Plant Name List Count: $((herbs + maples))"
quit

[ "$(dbf_records "$work/HERBS.DBF")" -eq "$((herbs + maples))" ] || fail "HERBS.DBF does not hold every record"
/usr/bin/python3 "$peer" dbf "$work/HERBS.DBF" | grep -aq '^Acer ' || fail "dbfread finds no imported maple"
