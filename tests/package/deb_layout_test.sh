#!/bin/sh
# The Debian package that `make deb` built, as a user would get it: the stripped program in
# /usr/bin, the manual page compressed, the resource and help files and the sample folder in
# /usr/share/orva, the copyright file; and the unpacked program finds its files there.
#   deb_layout_test.sh PACKAGE.deb
set -eu
deb=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT INT TERM
fail() { echo "deb layout: $1" >&2; exit 1; }

listing=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|')
for path in /usr/bin/dovuza /usr/share/man/man1/dovuza.1.gz /usr/share/orva/dovuza.rez \
    /usr/share/orva/DOVUZA.HLP /usr/share/orva/sample/PLANTS.DBF /usr/share/orva/sample/HERBS.DBF \
    /usr/share/orva/sample/DAZUZUZA.SCR /usr/share/doc/orva/copyright; do
    printf '%s\n' "$listing" | grep -qxF "$path" || fail "$path is missing"
done
printf '%s\n' "$listing" | grep -qxF /usr/share/man/man1/dovuza.1 && fail "the manual page is not compressed"
printf '%s\n' "$listing" | grep -v '/$' | grep -vE '^/usr/(bin|share/(orva|man|doc))/' &&
    fail "files outside the program's folders"

dpkg-deb -x "$deb" "$root"
readelf -S "$root/usr/bin/dovuza" | grep -qF ".symtab" && fail "the program is not stripped"
"$root/usr/bin/dovuza" --version | head -n 1 | grep -qxF "dovuza (ORVA) $(dpkg-deb -f "$deb" Version)" ||
    fail "--version does not give the package's version"
# Without a terminal the program stops after finding its files (status 1), not before (255).
status=0
"$root/usr/bin/dovuza" </dev/null >/dev/null 2>"$root/err.txt" || status=$?
[ "$status" = 1 ] || fail "the unpacked program ended with $status: $(cat "$root/err.txt")"
echo "deb layout ok: $deb"
