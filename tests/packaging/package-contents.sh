#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks that it holds what a
# desktop installation needs and that its dependencies were computed.
# Usage: package-contents.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
out="$build/packaging/test-package"
rm -rf "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 || { cat "$out.log"; exit 1; }
deb="$out/orbitula_${version}_amd64.deb"
[ -f "$deb" ] || { echo "no $deb; cpack wrote:"; ls "$out"; exit 1; }

status=0
listing=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for path in \
    usr/bin/orbitula \
    usr/bin/orbitula-cli \
    usr/share/applications/org.orbitula.Orbitula.desktop \
    usr/share/mime/packages/org.orbitula.Orbitula.xml \
    usr/share/metainfo/org.orbitula.Orbitula.metainfo.xml \
    usr/share/icons/hicolor/256x256/apps/orbitula.png \
    usr/share/icons/hicolor/scalable/apps/orbitula.svg \
    usr/share/orbitula/help/tutorial/f_you.html \
    usr/share/orbitula/help/tutorial/handzettel-grau.png \
    usr/share/man/man1/orbitula.1.gz \
    usr/share/man/man1/orbitula-cli.1.gz \
    usr/share/doc/orbitula/copyright \
    usr/share/doc/orbitula/changelog.gz
do
    grep -qx "\./$path" <<<"$listing" || { echo "missing from the package: /$path"; status=1; }
done

# Libraries found by dpkg-shlibdeps, and those it cannot see, listed by hand.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for package in libc6 libstdc++6 libpng16-16 libqt6core6 libqt6gui6 libqt6widgets6 fonts-wine fonts-dejavu-extra qt6-translations-l10n; do
    grep -qxF "$package" <<<"$names" || { echo "Depends lacks $package: $depends"; status=1; }
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "Version is not $version"; status=1; }
exit $status
