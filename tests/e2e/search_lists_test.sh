#!/bin/sh
# The herbaceous sample in tmux (80 x 25): a search by two characteristics whose values are
# picked from the drop-downs lists the expected plants; Save list writes them as CR LF
# lines; Clear List empties the list and Alt-Backspace (Undo list change) brings it back,
# and after a second Clear List, Load list brings them back; typing a name's first letters
# moves the highlight to it and Enter shows its record.
# Usage: search_lists_test.sh PROGRAM SAMPLE_DIR HERB_FACTS
set -eu
program=$1
sample=$2
facts=$3
socket="orva-e2e-search-$$"
. "$(dirname "$0")/tmux_harness.sh"

# The perennial herbaceous ornamentals of the sample, in the Plant List's byte order.
expected=$(awk '
    /^HPLANTNAME: / { name = substr($0, 13); class = ""; type = "" }
    /^PLT_CLASS: / { class = toupper(substr($0, 12)) }
    /^PLT_TYPE: / { type = toupper(substr($0, 11)) }
    /^$/ { if (name != "" && index(class, "HERBACEOUS ORN.") == 1 && index(type, "PERENNIAL") == 1) print name; name = "" }
    END { if (name != "" && index(class, "HERBACEOUS ORN.") == 1 && index(type, "PERENNIAL") == 1) print name }
' "$facts" | LC_ALL=C sort -u)
count=$(printf '%s\n' "$expected" | grep -c .)
[ "$count" -gt 1 ] || fail "the sample holds too few perennials for this test"

cp "$sample/HERBS.DBF" "$work/"
tm -f /dev/null new-session -d -s e2e -x 80 -y 25 "cd '$work' && '$program' herbs; echo EXIT=\$?; sleep 30"
wait_for "Herbaceous Plant List"

# Class from its drop-down (the second entry), Type from its own (the third).
keys M-s
keys h
wait_for "Search By Characteristics"
keys Down
keys Down Enter
wait_for "erbaceous Orn."  # 15 characters: the line scrolls by one
keys Tab Down
keys Down Down Enter
wait_for "Perennial"
i=2
while [ "$i" -le 23 ]; do keys Tab; i=$((i + 1)); done
keys Enter
wait_for "Plant Name List Count: $count"
first=$(printf '%s\n' "$expected" | head -1 | cut -c1-30)  # the list box is 36 wide
screen | grep -aqF "║ $first" || fail "the first perennial is not listed first"

# Save list (its letter V in the Edit menu), then Clear List and its undo, then Clear List
# again and Load list (its letter O).
keys M-e
keys v
wait_for "Save list file as"
tm send-keys -t e2e -l perenn
keys Enter
poll test -f "$work/perenn.LST" || fail "no perenn.LST"
printf '%s\n' "$expected" | sed 's/$/\r/' > "$work/expected.LST"
cmp -s "$work/perenn.LST" "$work/expected.LST" || fail "perenn.LST holds other bytes than the listed names with CR LF"
keys M-e
keys l
wait_for "Plant Name List Count: 0"
keys M-BSpace
wait_for "Plant Name List Count: $count"
keys M-e
keys l
wait_for "Plant Name List Count: 0"
keys M-e
keys o
wait_for "Open list file"
tm send-keys -t e2e -l perenn
keys Enter
wait_for "Plant Name List Count: $count"

# Type-ahead to the last perennial (its whole name, so that no earlier name begins with
# what was typed, in any case) and show it.
last=$(printf '%s\n' "$expected" | tail -1)
tm send-keys -t e2e -l "$(printf '%s' "$last" | tr '[:upper:]' '[:lower:]')"
wait_for " Find: $(printf '%s' "$last" | tr '[:upper:]' '[:lower:]' | cut -c1-30)"
keys Enter
wait_for "│ $last"

keys M-x
wait_for "EXIT=0"
