#!/bin/sh
# The installed layout, in a temporary DESTDIR: dovuza in bin, its resource and help files
# and the sample folder (with the demo script) under share/orva, the manual page; --help
# and --version on standard output, an unknown option's usage on standard error with
# status 2; and the installed program, run in tmux from a copy of the sample folder, finds
# its files in ../share/orva. And `make run` and `make install`
# build only the program's targets, not the tests.
set -eu
build=$1
source=$2
socket="orva-e2e-install-$$"
session=install
. "$(dirname "$0")/tmux_harness.sh"
dest=$(mktemp -d)
trap 'cleanup; rm -rf "$dest"' EXIT INT TERM

for goal in run install; do
    builds=$(make -s -n -C "$source" BUILD="$build" "$goal" | grep "cmake --build")
    [ "$(printf '%s\n' "$builds" | grep -c .)" = 1 ] || fail "make $goal: not one build step"
    printf '%s\n' "$builds" | grep -q -- "--target dovuza dovuza_resources dovuza_help orva_sample_tables$" ||
        fail "make $goal builds more than the program: $builds"
done

make -s -n -C "$source" BUILD="$build" install | grep -q -- "cmake --install .* --strip" ||
    fail "make install does not strip the program"
DESTDIR="$dest" cmake --install "$build" --prefix /usr/local --strip >/dev/null
root="$dest/usr/local"
installed="bin/dovuza share/orva/dovuza.rez share/orva/DOVUZA.HLP share/orva/sample/PLANTS.DBF
    share/orva/sample/HERBS.DBF share/orva/sample/DAZUZUZA.SCR share/man/man1/dovuza.1"
for file in $installed; do
    [ -f "$root/$file" ] || fail "not installed: $file"
done
[ -x "$root/bin/dovuza" ] || fail "dovuza is not executable"
readelf -S "$root/bin/dovuza" | grep -qF ".symtab" && fail "the installed dovuza is not stripped"
"$root/bin/dovuza" --version </dev/null | head -n 1 | grep -qxF "dovuza (ORVA) 1.3e" || fail "--version"
"$root/bin/dovuza" --help </dev/null | grep -qF "usage: dovuza" || fail "--help"
status=0
"$root/bin/dovuza" plants --bogus >"$work/out.txt" 2>"$work/err.txt" </dev/null || status=$?
[ "$status" = 2 ] || fail "an unknown option ended with $status"
[ ! -s "$work/out.txt" ] || fail "an unknown option wrote to standard output"
grep -qF "usage: dovuza" "$work/err.txt" || fail "an unknown option gave no usage: $(cat "$work/err.txt")"
rm "$work/out.txt" "$work/err.txt"

# A copy away from its files: the bells and the message, then which file is missing.
mkdir "$work/away"
cp "$root/bin/dovuza" "$work/away/"
status=0
"$work/away/dovuza" >"$work/out.txt" 2>"$work/err.txt" </dev/null || status=$?
[ "$status" = 255 ] || fail "a copy away from its files ended with $status"
grep -qF "ERROR:  Stream OPEN!" "$work/out.txt" || fail "no message on standard output"
grep -qF "dovuza: the resource file dovuza.rez was not found in $work/away/ or $work/share/orva/." \
    "$work/err.txt" || fail "standard error does not name the missing file: $(cat "$work/err.txt")"
rm -r "$work/away" "$work/out.txt" "$work/err.txt"

cp -R "$root/share/orva/sample/." "$work/"
tm -f /dev/null new-session -d -s install -x 80 -y 25 "cd '$work' && '$root/bin/dovuza'; echo EXIT=\$?; sleep 60"
wait_for "About ORVA"
tm send-keys -t install F1
helped() { shows "Esc Exit" || shows "Could not open help file."; }
poll helped || fail "F1 showed no help"
shows "Could not open help file." && fail "the help file was not found"
tm send-keys -t install Escape
wait_gone "Esc Exit"
tm send-keys -t install Escape
wait_for "Open file"
tm send-keys -t install Escape
wait_gone "Open file"
tm send-keys -t install M-x
wait_for "EXIT=0"

# make uninstall takes away what the installation put there, and the program's folders.
make -s -C "$source" BUILD="$build" DESTDIR="$dest" uninstall
for file in $installed; do
    [ ! -e "$root/$file" ] || fail "left after make uninstall: $file"
done
[ ! -e "$root/share/orva" ] || fail "share/orva is left after make uninstall"
echo "ok"
