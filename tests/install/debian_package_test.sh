#!/usr/bin/env bash
# The Debian package, made by CPack from the build's install, as the machine's
# own package manager takes it: lintian finds no error (its warnings are
# shown), the desktop entry is valid, the package installs with only what it
# depends on already there, the programs run from PATH in an empty folder
# (the frame at 23000 ms equals the build's own), and purging it leaves every
# path it brought as it was before. It needs root or sudo without a password,
# and reports itself skipped (exit code 77) without, or when the machine
# already has a package or a file of its own by those names: installing must
# not disturb anything. Runs of this test on one machine take turns.
#   debian_package_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail

build=$1
source_dir=$2
version=$3

skip() {
  echo "skipped: $*"
  exit 77
}
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
else
  skip "installing a package needs root or sudo without a password"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The package manager reads the file as its own unprivileged user.
chmod 0755 "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
finish() {
  if ((failures > 0)); then
    echo "$failures failures"
    exit 1
  fi
}
apt_get() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -q "$@"; }

# ---- the package file ----
name=lightsource
deb=${name}_${version}_$(dpkg --print-architecture).deb
out=$work/cpack
if ! cpack --config "$build/CPackConfig.cmake" -B "$out" -D CPACK_OUTPUT_FILE_PREFIX="$out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  fail "cpack failed"
  finish
fi
[[ -f $out/$deb ]] || { fail "cpack made no $deb: $(ls "$out")"; finish; }
cp "$out/$deb" "$work/$deb"
chmod 0644 "$work/$deb"
deb=$work/$deb

fields=$(dpkg-deb --field "$deb" Package Version Section Priority Maintainer Depends)
echo "$fields"
for library in libc6 libsdl2-2.0-0 libstdc++6 zlib1g fonts-dejavu-core; do
  grep -q "^Depends:.*\b$library\b" <<<"$fields" || fail "Depends does not name $library"
done

# Every error fails the test; the warnings and the notes are listed. Lintian
# is not meant to run as root: there it runs as nobody.
as_user=()
if [[ $(id -u) -eq 0 ]] && command -v setpriv >/dev/null 2>&1; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/nonexistent)
fi
if ! "${as_user[@]}" lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1; then
  fail "lintian found errors"
fi
echo "lintian: $(grep -c '^E:' "$work/lintian" || true) errors, $(grep -c '^W:' "$work/lintian" || true) warnings," \
  "$(grep -c '^I:' "$work/lintian" || true) notes"
sed 's/^/  /' "$work/lintian"

dpkg-deb -x "$deb" "$work/unpacked"
out=$(desktop-file-validate "$work"/unpacked/usr/share/applications/*.desktop 2>&1) || fail "desktop-file-validate: $out"
[[ -z $out ]] || fail "desktop-file-validate says: $out"

# Every path the package brings (its folders too), as the system shows it.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort >"$work/paths"
paths_state() {
  local path
  while read -r path; do
    if [[ -L $path ]]; then echo "link $path"
    elif [[ -d $path ]]; then echo "folder $path"
    elif [[ -e $path ]]; then echo "file $path"
    else echo "none $path"
    fi
  done <"$work/paths"
}
finish

# ---- install, run, purge: one run at a time on this machine ----
lock=/tmp/lightsource-package-test.lock
[[ -e $lock ]] || (umask 0 && : >>"$lock")
exec 9<"$lock"
flock -w 1200 9 || skip "another run of this test kept $lock for 20 minutes"

# dpkg's state of the package: "ii" installed, "un" or nothing not known.
state() { dpkg-query -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null | tr -d ' '; }
# dpkg itself, waiting while another install holds its lock.
purge() {
  local waited=0
  until "${sudo[@]}" dpkg --purge "$name" >"$work/purge.log" 2>&1; do
    grep -q "lock" "$work/purge.log" && ((waited < 600)) || return 1
    sleep 1
    waited=$((waited + 1))
  done
}
# A run cut short between its install and its purge leaves this mark, made
# by root, so that the next run takes its package away first; a package of
# that name without the mark is someone else's.
mark=/tmp/lightsource-package-test.installed
if [[ -n $(state) && $(state) != un ]]; then
  if [[ -f $mark && $(stat -c %u "$mark") == 0 ]]; then
    echo "a run of this test was cut short and left the package installed: purging it first"
    purge || { cat "$work/purge.log"; fail "the package left behind could not be purged"; finish; }
    "${sudo[@]}" rm -f "$mark"
  else
    skip "a package named $name is known to dpkg on this machine ($(state)): it is left alone"
  fi
fi
paths_state >"$work/before"
taken=$(grep '^file\|^link' "$work/before" || true)
[[ -z $taken ]] || skip "files of the package are on this machine already, left alone: $(tr '\n' ' ' <<<"$taken")"

# Only the package itself may come: apt takes what it depends on from what
# is installed, and --trivial-only refuses to install or remove anything else.
"${sudo[@]}" touch "$mark"
trap 'purge || true; "${sudo[@]}" rm -f "$mark"; rm -rf "$work"' EXIT
if ! apt_get install --trivial-only --no-install-recommends "$deb" >"$work/install.log" 2>&1; then
  if grep -q "Trivial Only specified" "$work/install.log"; then
    skip "installing would change other packages too: $(grep -A3 -E 'NEW packages|REMOVED' "$work/install.log" | tr -s ' \n' ' ')"
  fi
  cat "$work/install.log"
  fail "the package did not install"
fi
if [[ $(state) == ii ]]; then
  for program in lightsource lightsource-frames lightsource-make-logo; do
    [[ $(env PATH=/usr/bin:/bin bash -c "command -v $program") == /usr/bin/$program ]] ||
      fail "$program is not /usr/bin/$program in PATH"
  done
  # Where Debian's xscreensaver runs its screensavers and reads their
  # descriptions.
  [[ -x /usr/libexec/xscreensaver/lightsource-hack && -f /usr/share/xscreensaver/config/lightsource-hack.xml ]] ||
    fail "lightsource-hack or its description is not where xscreensaver looks"
  mkdir "$work/empty"
  hack_line=$(cd "$work/empty" && /usr/libexec/xscreensaver/lightsource-hack --version) ||
    fail "lightsource-hack --version failed"
  [[ $hack_line == "lightsource-hack (Zinnober Lightsource Logo) $version" ]] ||
    fail "lightsource-hack --version says '$hack_line'"
  version_line=$(cd "$work/empty" && env PATH=/usr/bin:/bin lightsource --version) || fail "lightsource --version failed"
  [[ $version_line == "lightsource (Zinnober Lightsource Logo) $version" ]] ||
    fail "lightsource --version says '$version_line'"
  "$build/lightsource-frames" --logo "$source_dir/assets/lgo320.bmp" --ms 23000 --png "$work/expected.png"
  if (cd "$work/empty" && env PATH=/usr/bin:/bin lightsource-frames --ms 23000 --png f.png); then
    cmp -s "$work/empty/f.png" "$work/expected.png" || fail "the installed frames tool's frame differs from the build's"
  else
    fail "lightsource-frames --ms 23000 --png f.png failed"
  fi
  [[ $(ls -A "$work/empty") == f.png ]] || fail "the runs left $(ls -A "$work/empty" | tr '\n' ' ')"
  # Slim systems tell dpkg to leave manual pages out (path-exclude).
  if grep -hs '^path-exclude' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/* | grep -q '/usr/share/man'; then
    echo "dpkg leaves manual pages out on this machine: man is not asked"
  else
    [[ $(man -w lightsource 2>/dev/null) == /usr/share/man/man6/lightsource.6.gz ]] ||
      fail "man does not find lightsource(6)"
    [[ $(man -w lightsource-hack 2>/dev/null) == /usr/share/man/man6/lightsource-hack.6.gz ]] ||
      fail "man does not find lightsource-hack(6)"
  fi
else
  fail "dpkg's state of the package after the install is '$(state)'"
fi

purge || {
  cat "$work/purge.log"
  fail "the package could not be purged"
}
"${sudo[@]}" rm -f "$mark"
trap 'rm -rf "$work"' EXIT
[[ -z $(state) || $(state) == un ]] || fail "dpkg still knows the package after the purge: $(state)"
paths_state >"$work/after"
diff "$work/before" "$work/after" >"$work/changed" ||
  fail "the purge did not leave the package's paths as they were: $(cat "$work/changed")"
if compgen -G "/var/lib/dpkg/info/$name.*" >/dev/null; then
  fail "dpkg's records of the package are left: $(compgen -G "/var/lib/dpkg/info/$name.*")"
fi

finish
echo "${deb##*/}: lintian clean of errors, installed, run from PATH, purged without a trace"
