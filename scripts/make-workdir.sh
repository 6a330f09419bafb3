#!/usr/bin/env bash
# make-workdir.sh PROGRAM DIR — prepares the program's working folder where
# anything is missing: datayol.cfg, kase.ini, taslak/, yedek/ (the default backup
# target's folder) and database/HAL.FDB.
# What is already there is left alone.
set -euo pipefail
program=$(realpath "$1")
dir=$2
src=$(cd "$(dirname "$0")/.." && pwd)

mkdir -p "$dir/database" "$dir/taslak" "$dir/yedek"
cd "$dir"

# The files of the working folder are in the Turkish Windows code page with CR LF.
win() { printf '%s\r\n' "$@" | iconv -f UTF-8 -t WINDOWS-1254; }

[ -f datayol.cfg ] || win 'database\HAL.FDB' > datayol.cfg
[ -f kase.ini ] || win 'T.C.' 'HAL MÜDÜRLÜĞÜ' > kase.ini
for f in "$src"/taslak/*.frf; do
  [ -e "$f" ] || continue
  [ -f "taslak/$(basename "$f")" ] || cp "$f" taslak/
done
[ -f database/HAL.FDB ] || "$program" --create-database 'database\HAL.FDB'
