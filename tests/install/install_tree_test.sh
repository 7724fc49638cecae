#!/usr/bin/env bash
# cmake --install into a fresh prefix, as a user installs without the
# package: every kind of file in the folder desktops, man, xscreensaver and
# the programs look in; the programs run from the prefix's bin/ in an empty folder, the
# frames tool finding the installed logo and rendering the build's own frame;
# and the same after the whole prefix has been moved elsewhere.
#   install_tree_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail

build=$1
source_dir=$2
version=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/lightsource bin/lightsource-frames bin/lightsource-make-logo share/lightsource/lgo320.bmp \
    share/man/man6/lightsource.6.gz share/man/man1/lightsource-frames.1.gz \
    share/man/man1/lightsource-make-logo.1.gz share/man/man6/lightsource-hack.6.gz \
    share/applications/lightsource.desktop libexec/xscreensaver/lightsource-hack \
    share/xscreensaver/config/lightsource-hack.xml share/doc/lightsource/README.xscreensaver \
    share/doc/lightsource/copyright share/doc/lightsource/changelog.gz; do
  [[ -f $prefix/$file ]] || fail "$file is not installed"
done
# The screensaver: where xscreensaver runs it, and the description its
# settings program reads, an XML document that names it. From its folder the
# data folder is where it looks.
[[ -x $prefix/libexec/xscreensaver/lightsource-hack ]] || fail "lightsource-hack is not a program"
[[ $("$prefix/libexec/xscreensaver/lightsource-hack" --version) == "lightsource-hack (Zinnober Lightsource Logo) $version" ]] ||
  fail "lightsource-hack --version"
python3 -c 'import sys, xml.dom.minidom as m; r = m.parse(sys.argv[1]).documentElement
sys.exit(r.tagName != "screensaver" or r.getAttribute("name") != "lightsource-hack")' \
  "$prefix/share/xscreensaver/config/lightsource-hack.xml" || fail "lightsource-hack.xml does not describe lightsource-hack"
[[ -f $prefix/libexec/xscreensaver/../../share/lightsource/lgo320.bmp ]] ||
  fail "the data folder is not ../../share/lightsource from the screensaver's folder"
cmp -s "$prefix/share/lightsource/lgo320.bmp" "$source_dir/assets/lgo320.bmp" || fail "the installed logo differs"
# The changelog's newest entry is the version being installed.
newest=$(gzip -dc "$prefix/share/doc/lightsource/changelog.gz" | head -n 1)
[[ $newest == "lightsource ($version) "* ]] ||
  fail "packaging/changelog begins '$newest', not an entry for version $version"

# Each page is the compressed page itself, and man reads it.
for page in "$prefix"/share/man/man*/*.gz; do
  name=${page##*/}
  gzip -dc "$page" | cmp -s - "$source_dir/docs/man/${name%.gz}" || fail "$name is not docs/man/${name%.gz}"
  MANWIDTH=80 man -l "$page" 2>&1 | grep -q "^NAME" || fail "man cannot read $name"
done

# The desktop entry is valid, starts an installed program and names an
# installed icon; every icon is a PNG of its folder's size, and 48 x 48 (the
# size every desktop must find) is there.
entry=$prefix/share/applications/lightsource.desktop
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[[ -z $out ]] || fail "desktop-file-validate says: $out"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[[ -x $prefix/bin/$exec_program ]] || fail "the entry starts $exec_program, which is not installed"
icon=$(sed -n 's/^Icon=//p' "$entry")
[[ -f $prefix/share/icons/hicolor/48x48/apps/$icon.png ]] || fail "no 48 x 48 icon named $icon"
sizes=0
for png in "$prefix"/share/icons/hicolor/*/apps/"$icon".png; do
  folder=${png%/apps/*}
  folder=${folder##*/}
  # The PNG signature, then the IHDR chunk's width and height.
  header=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
  width=$((16#${header:32:8}))
  height=$((16#${header:40:8}))
  [[ ${header:0:16} == 89504e470d0a1a0a && ${width}x$height == "$folder" ]] ||
    fail "$png is no PNG of $folder (${width}x$height)"
  sizes=$((sizes + 1))
done
((sizes >= 4)) || fail "only $sizes icon sizes"

# From an empty folder, through PATH.
expected=$work/expected.png
"$build/lightsource-frames" --logo "$source_dir/assets/lgo320.bmp" --ms 23000 --png "$expected"
run_installed() {  # prefix, what: the programs of that prefix from an empty folder
  local at=$1 what=$2
  local empty=$work/empty
  rm -rf "$empty" && mkdir "$empty"
  local out
  out=$(cd "$empty" && env PATH="$at/bin:/usr/bin:/bin" lightsource --version) ||
    fail "$what: lightsource --version failed"
  [[ $out == "lightsource (Zinnober Lightsource Logo) $version" ]] || fail "$what: lightsource --version says '$out'"
  if (cd "$empty" && env PATH="$at/bin:/usr/bin:/bin" lightsource-frames --ms 23000 --png f.png); then
    cmp -s "$empty/f.png" "$expected" || fail "$what: the frame at 23000 ms differs from the build's"
  else
    fail "$what: lightsource-frames --ms 23000 --png f.png failed"
  fi
  [[ $(ls -A "$empty") == f.png ]] || fail "$what: the run left $(ls -A "$empty" | tr '\n' ' ')"
}
run_installed "$prefix" "installed"
mv "$prefix" "$work/moved"
run_installed "$work/moved" "moved"

if ((failures > 0)); then
  echo "$failures failures"
  exit 1
fi
echo "installed into a prefix: files in place, entry and icons valid, programs run from PATH there and when moved"
