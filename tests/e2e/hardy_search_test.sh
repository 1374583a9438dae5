#!/bin/sh
# The landscape sample in tmux (80 x 25): white flowers marked with Space in the Flower Color
# drop-down and "zone 5 or colder" made from the Hardiness Zone drop-down's choice with "<="
# before it list exactly the sample's plants hardy to zone 5 with white or off-white
# flowers; the first and the last page of the Plant List show them in order.
# Usage: hardy_search_test.sh PROGRAM SAMPLE_DIR PLANT_FACTS
set -eu
program=$1
sample=$2
facts=$3
socket="orva-e2e-hardy-$$"
. "$(dirname "$0")/tmux_harness.sh"

# The plants whose coldest zone is 5 or below and whose flowers begin with White or Off
# White, in the Plant List's byte order, cut to the list box's 36 columns.
expected=$(awk '
    function keep() {
        if (name != "" && zone != "" && zone <= 5 && (flower ~ /^WHITE/ || flower ~ /^OFF WHITE/)) print name
    }
    /^PLANTNAME: / { name = substr($0, 12); zone = ""; flower = "" }
    /^ZONE: #[0-9]/ { zone = substr($0, 8) + 0 }
    /^FLOWERCOLR: / { flower = toupper(substr($0, 13)) }
    /^$/ { keep(); name = "" }
    END { keep() }
' "$facts" | LC_ALL=C sort -u)
count=$(printf '%s\n' "$expected" | grep -c .)
[ "$count" -gt 15 ] || fail "the sample holds too few hardy white-flowered plants for two pages"
page() { printf '%s\n' "$expected" | cut -c1-36 | sed 's/ *$//' | "$@"; }

cp "$sample/PLANTS.DBF" "$work/"
tm -f /dev/null new-session -d -s e2e -x 80 -y 25 "cd '$work' && '$program' plants; echo EXIT=\$?; sleep 30"
wait_for "Landscape Plant List"

keys M-s
keys h
wait_for "Search By Characteristics"
# Flower Color, the tenth field: "No Choice", "White", "Off White", ... marked with Space.
i=1
while [ "$i" -lt 10 ]; do keys Tab; i=$((i + 1)); done
keys Down
wait_for "No Choice"
keys Down Space Down Space
wait_for "√ Off White"
keys Enter
wait_for "White|Off White"
# Hardiness Zone, the fifteenth: the sixth choice, "#5/-20 to -10 F", then "<=" before it.
while [ "$i" -lt 15 ]; do keys Tab; i=$((i + 1)); done
keys Down
wait_for "#1/ Below -50 F"
keys Down Down Down Down Down Enter
wait_for "#5/-20 to -10 F"
keys Home
tm send-keys -t e2e -l "<="
wait_for "<=#5/-20 to -10"
while [ "$i" -le 23 ]; do keys Tab; i=$((i + 1)); done
keys Enter  # Do It
wait_for "Last search found: $count"
wait_for "Plant Name List Count: $count"

[ "$(listed)" = "$(page head -15)" ] || fail "the first page is not the first 15 expected names"
keys C-PgDn
wait_for "$(page tail -1)"
[ "$(listed)" = "$(page tail -15)" ] || fail "the last page is not the last 15 expected names"

keys M-x
wait_for "EXIT=0"
