#!/bin/sh
# Printing and the registration form in a real terminal (tmux, 80 x 25), on a working copy
# of the landscape sample: the maples are listed and printed to FILE: with line graphics;
# PLANTS.PRN must equal the fixture byte for byte; printing again appends (Yes) and
# replaces (No). LPT2 is a pipe into cat: it gets the same printout in UTF-8. LPT3 is a
# path in a folder that does not exist: "Printer not ready!", Cancel. LPT1 is a command
# that never ends: the top line waits for it, Esc gives up with error 160. The progress
# dialog is started, paused (the Pause key typed ahead of the printout), continued, and
# another printout is paused and cancelled. Then ORVA Information writes DOVUZA.FRM,
# whose field lines must all be 65 characters.
# Usage: print_test.sh PROGRAM SAMPLE_DIR FIXTURE [--record]
#   --record writes the printout to FIXTURE instead of comparing (after a deliberate change).
set -eu
program=$1
sample=$2
fixture=$3
record=${4:-}
socket="orva-e2e-print-$$"
. "$(dirname "$0")/tmux_harness.sh"
# print_with SETUP_KEYS...: File, Print, Start (Enter), then the keys for Printer Setup (its
# choices, Enter for OK, and what is to be typed ahead of the printout).
print_with() {
    keys M-f
    wait_for "Print..."
    keys p
    wait_for "Ensure that the device is ready."
    keys Enter  # Start has the focus
    wait_for "Printer Setup"
    keys "$@"
}
same() { cmp -s "$1" "$2" || fail "$3 ($(wc -c < "$1") bytes, expected $(wc -c < "$2"))"; }
# wait_same FILE EXPECTED MESSAGE: a printout to FILE: is renamed into place (or appended)
# when the print ends, which the screen does not show at once: wait up to 10 seconds for
# FILE to hold EXPECTED's bytes.
wait_same() { poll cmp -s "$1" "$2" || same "$1" "$2" "$3"; }

cp "$sample/PLANTS.DBF" "$work/"
tm -f /dev/null new-session -d -s e2e -x 80 -y 25 \
    "cd '$work' && ORVA_LPT1='|sleep 60' ORVA_LPT2=\"|cat > '$work/lpt2.out'\" ORVA_LPT3='$work/offline/lpt3' '$program' plants; echo EXIT=\$?; sleep 30"
wait_for "Landscape Plant List"

keys M-s
wait_for "Plant name..."
keys p
wait_for "Search By Plant Name"
keys -l acer
keys Enter
wait_for "Plant Name List Count: 11"

# FILE: with line graphics, compared with the fixture.
print_with M-l M-f Enter
if [ "$record" = "--record" ]; then
    wait_for "Print Plant List"
    wait_gone "Print Plant List"
    cp "$work/PLANTS.PRN" "$fixture"
fi
wait_same "$work/PLANTS.PRN" "$fixture" "PLANTS.PRN differs from the fixture"
wait_gone "Print Plant List"

# Again: Yes appends a second copy, No replaces the file.
print_with M-l M-f Enter
wait_for "PLANTS.PRN exists!"
keys M-y
cat "$fixture" "$fixture" > "$work/twice"
wait_same "$work/PLANTS.PRN" "$work/twice" "Yes did not append"
wait_gone "Print Plant List"
print_with M-l M-f Enter
wait_for "PLANTS.PRN exists!"
keys M-n
wait_same "$work/PLANTS.PRN" "$fixture" "No did not replace"
wait_gone "Print Plant List"

# LPT2, a pipe: the same printout, as UTF-8.
print_with M-l M-2 Enter
wait_gone "Print Plant List"
iconv -f CP437 -t UTF-8 "$fixture" > "$work/utf8"
wait_same "$work/lpt2.out" "$work/utf8" "LPT2 did not get the printout in UTF-8"

# LPT3 is not ready: the warning, then Cancel.
print_with M-3 Enter
wait_for "Printer not ready!"
keys Escape
wait_gone "Print Plant List"
[ ! -e "$work/offline" ] || fail "giving up on LPT3 made something"

# LPT1, a command that takes the printout but does not end: the top line waits for it,
# Esc gives up with error 160, and the line comes back.
print_with Enter
wait_for "Waiting for printer.  Press <Esc> to abort."
keys Escape
wait_for "DBFError:160 Device write fault"
keys Enter
wait_gone "Print Plant List"
screen | sed -n 1p | grep -aqF "File  Edit" || fail "the top line is not back"

# Start, Pause (typed ahead, so it comes before the first record), Continue.
rm "$work/PLANTS.PRN"
print_with M-l M-f Enter M-p
wait_for "Waiting to continue..."
wait_for "Continue"
[ ! -e "$work/PLANTS.PRN" ] || fail "the paused printout is there already"
keys M-c
wait_same "$work/PLANTS.PRN" "$fixture" "the continued printout differs"
wait_gone "Print Plant List"
# Start, Pause, Cancel: the printout ends properly with no record in it.
rm "$work/PLANTS.PRN"
print_with M-l M-f Enter M-p
wait_for "Waiting to continue..."
keys Escape
wait_gone "Print Plant List"
[ "$(cat "$work/PLANTS.PRN")" = "$(printf 'Page:1\r\n\f')" ] || fail "the cancelled printout is not one empty page"

# The information dialog writes the registration form.
keys F10 Home Enter
wait_for "ORVA Information"
keys i
wait_for "Create Registration Form"
keys Tab Enter
wait_for "DOVUZA.FRM"
keys Enter
# The information dialog is gone already; the form is written once the box about it closes.
wait_gone "DOVUZA.FRM"
poll test -f "$work/DOVUZA.FRM" || fail "no DOVUZA.FRM"
fields=$(tr -d '\r' < "$work/DOVUZA.FRM" | grep -a '___' | grep -av '"' | awk '{ print length($0) }' | sort -u)
[ "$fields" = "65" ] || fail "field lines of other lengths than 65: $fields"
[ "$(tr -d '\r' < "$work/DOVUZA.FRM" | grep -ac '___')" -eq 15 ] || fail "the form lacks field lines"

keys M-x
wait_for "EXIT=0"
