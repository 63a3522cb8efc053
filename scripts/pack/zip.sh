#!/usr/bin/env bash
# Packs files into a zip whose bytes depend on their contents and names alone: no owner, no
# access or change time, one fixed date (2026-12-01). The compression is gzip's, without its
# header and trailer; CRC and size come from the trailer. Files go in as named, in this order.
#   scripts/pack/zip.sh OUTPUT.zip FILE...      (names as given, relative to the working folder)
set -euo pipefail
out=$1
shift
dos_time=0
dos_date=$(((2026 - 1980) << 9 | 12 << 5 | 1))

le() { # bytes value: the value as that many little-endian bytes
    local i
    for ((i = 0; i < $1; i++)); do printf "\\x$(printf %02x $(($2 >> (8 * i) & 255)))"; done
}

fields() { # the fields that the local and the central header share, for the file in hand
    le 2 20; le 2 0; le 2 8; le 2 $dos_time; le 2 $dos_date
    le 4 "$crc"; le 4 $packed; le 4 "$size"; le 2 ${#name}; le 2 0
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
: >"$tmp/zip"
: >"$tmp/central"
offset=0
count=0
for name in "$@"; do
    gzip -9 -n -c "$name" >"$tmp/gz"
    total=$(stat -c %s "$tmp/gz")
    read -r crc size < <(tail -c 8 "$tmp/gz" | od -An -tu4)
    packed=$((total - 18))
    { le 4 0x04034b50; fields; printf %s "$name"; } >>"$tmp/zip"
    tail -c +11 "$tmp/gz" | head -c $packed >>"$tmp/zip"
    { le 4 0x02014b50; le 2 20; fields; le 2 0; le 2 0; le 2 0; le 4 0; le 4 $offset
      printf %s "$name"; } >>"$tmp/central"
    offset=$(stat -c %s "$tmp/zip")
    count=$((count + 1))
done
central=$(stat -c %s "$tmp/central")
cat "$tmp/central" >>"$tmp/zip"
{ le 4 0x06054b50; le 2 0; le 2 0; le 2 $count; le 2 $count; le 4 "$central"; le 4 $offset
  le 2 0; } >>"$tmp/zip"
mv "$tmp/zip" "$out"
