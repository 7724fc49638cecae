#!/usr/bin/env bash
# The layer's DirectDraw records and tables laid out as the system's header
# lays them out, for the 32- and 64-bit Windows compilers: both are compiled
# to assembly and every constant of layout_fields.h is compared.
#   compare_layout.sh SOURCE_DIR WORK_DIR
# Exit 77 (skipped) when no mingw-w64 compiler is installed.
set -euo pipefail
source_dir=$1 work=$2
here=$source_dir/tests/host/ddraw_layout
mkdir -p "$work"
checked=0
for triple in i686-w64-mingw32 x86_64-w64-mingw32; do
  cc=$triple-gcc cxx=$triple-g++
  command -v "$cc" >/dev/null 2>&1 && command -v "$cxx" >/dev/null 2>&1 || continue
  "$cc" -O1 -S -I"$here" "$here/system_layout.c" -o "$work/$triple-system.s"
  "$cxx" -std=c++20 -O1 -S -I"$source_dir" "$here/layer_layout.cpp" -o "$work/$triple-layer.s"
  # "name:" followed by ".long value", or by ".space 4" for a 0 (32-bit
  # targets prefix names with "_").
  values() {
    awk '/^_?(slot|size|field)_[A-Za-z0-9_]+:/ {name = $1; sub(/^_/, "", name); sub(/:$/, "", name); next}
         name != "" && $1 == ".long" {print name, $2; name = ""}
         name != "" && ($1 == ".space" || $1 == ".zero") && $2 == "4" {print name, 0; name = ""}' "$1" | sort
  }
  values "$work/$triple-system.s" >"$work/$triple-system.txt"
  values "$work/$triple-layer.s" >"$work/$triple-layer.txt"
  expected=$(grep -c '^[A-Z]*(' "$here/layout_fields.h")
  if [[ $(wc -l <"$work/$triple-system.txt") -ne $expected ]]; then
    echo "$triple: read $(wc -l <"$work/$triple-system.txt") of $expected values from the system's header"
    exit 1
  fi
  if ! diff "$work/$triple-system.txt" "$work/$triple-layer.txt"; then
    echo "$triple: the layer's layout differs from the system's (left: system, right: layer)"
    exit 1
  fi
  echo "$triple: $expected positions as the system's header has them"
  checked=$((checked + 1))
done
if [[ $checked -eq 0 ]]; then
  echo "skipped: no mingw-w64 compiler"
  exit 77
fi
