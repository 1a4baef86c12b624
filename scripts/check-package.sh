#!/usr/bin/env bash
# Installs the Debian package into a bare Debian 12 as a user would (apt-get
# install ./orbitula_<version>_amd64.deb, without recommended packages, so the
# dependencies alone must suffice) and checks that both programs work there: the
# window opens on an X display (a virtual one, Xvfb, shared into the chroot),
# and the files it looks for are where it looks.
# The bare system is made with debootstrap once (a few minutes, from Debian's
# mirror) and kept as build/check-package/bookworm.tar; every run unpacks it anew.
# Needs root. Not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
    echo "check-package: needs root (debootstrap, chroot, mount)" >&2
    exit 1
fi
bash scripts/package.sh
version=$(sed -n 's/^project(Orbitula VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=build/package/orbitula_${version}_amd64.deb

work=$PWD/build/check-package
base=$work/bookworm.tar
root=$work/root
mkdir -p "$work"
if [ ! -f "$base" ]; then
    command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
    rm -rf "$work/base"
    echo "== debootstrap: a bare Debian 12 (minbase)"
    debootstrap --variant=minbase bookworm "$work/base" "${DEBIAN_MIRROR:-http://deb.debian.org/debian}" \
        >"$work/debootstrap.log" 2>&1 || { tail -20 "$work/debootstrap.log"; exit 1; }
    tar -C "$work/base" -cf "$base" .
    rm -rf "$work/base"
fi

xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    for m in "$root/tmp/.X11-unix" "$root/proc"; do mountpoint -q "$m" && umount "$m"; done
    return 0
}
trap cleanup EXIT

rm -rf "$root"
mkdir -p "$root"
tar -C "$root" -xf "$base"
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "== apt-get install ./$(basename "$deb") (no recommended packages)"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "/tmp/$(basename "$deb")" \
    >"$work/install.log" 2>&1 || { tail -30 "$work/install.log"; exit 1; }
sed -n '/The following NEW packages will be installed/,/^[0-9]* upgraded/p' "$work/install.log" | tail -1
grep -E '^(Need to get|After this operation)' "$work/install.log" || true

status=0
check() {  # check DESCRIPTION COMMAND...: runs COMMAND in the chroot, says ok or FAILED
    local what=$1
    shift
    if out=$(in_root "$@" 2>&1); then
        echo "ok      $what"
    else
        echo "FAILED  $what"
        echo "$out" | sed 's/^/        /'
        status=1
    fi
}
check "orbitula --version without a display" \
    sh -c "[ \"\$(orbitula --version)\" = 'orbitula $version' ]"
check "orbitula-cli --version" \
    sh -c "[ \"\$(orbitula-cli --version)\" = 'orbitula-cli $version' ]"
check "orbitula-cli computes the orbit of c = 1" \
    sh -c "orbitula-cli --separator , sequence --z 0 0 --c 1 0 | grep -q '^z8'"
check "the help page where the program looks for it (beside bin/, in share/)" \
    test -f /usr/share/orbitula/help/tutorial/f_you.html
check "the icon named by the desktop entry" \
    sh -c "grep -qx 'Icon=orbitula' /usr/share/applications/org.orbitula.Orbitula.desktop &&
           test -f /usr/share/icons/hicolor/256x256/apps/orbitula.png"
check "the Tahoma faces of fonts-wine where the window loads them from" \
    sh -c "ls /usr/share/fonts/truetype/wine/tahoma.ttf /usr/share/wine/fonts/tahoma.ttf 2>/dev/null | grep -q ."
check "Qt's German translation" test -f /usr/share/qt6/translations/qtbase_de.qm
check "the manual pages" \
    sh -c "zcat /usr/share/man/man1/orbitula.1.gz /usr/share/man/man1/orbitula-cli.1.gz | grep -c '^\.TH' | grep -qx 2"

# The window on a virtual X display of this machine, its socket shared into the
# chroot: a missing platform plugin or library would end the program at once.
display=:$((70 + RANDOM % 20))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
sleep 1
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
mkdir -m 700 "$root/run/user-root"  # what a desktop session's XDG_RUNTIME_DIR would be
in_root env DISPLAY="$display" XDG_RUNTIME_DIR=/run/user-root timeout 8 orbitula >"$work/window.log" 2>&1 &
window_pid=$!
sleep 4
seen=$(DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep -c '"Orbitula  - Komplexe Zahlen und Folgen"' || true)
window_status=0
wait "$window_pid" || window_status=$?
if [ "$window_status" -eq 124 ] && [ "$seen" -gt 0 ]; then
    echo "ok      the window opens on an X display"
else
    echo "FAILED  the window opens on an X display (exit status $window_status, windows seen $seen)"
    status=1
fi
if [ -s "$work/window.log" ]; then
    echo "        the window program said:"
    sed 's/^/        /' "$work/window.log"
fi

exit $status
