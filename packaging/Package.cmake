# The Debian package, made by CPack from the install rules: `cpack -G DEB` in a
# build folder (scripts/package.sh builds one with Debian's hardening flags).
set(CPACK_PACKAGE_NAME orbitula)
set(CPACK_PACKAGE_VENDOR "Orbitula developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for complex numbers and iterated sequences")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ORBITULA_WEB_URL}")
set(CPACK_GENERATOR DEB)
set(CPACK_ORBITULA_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_SOURCE_DIR}/Strip.cmake")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORBITULA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The summary above is the package's synopsis; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Orbitula computes with complex numbers and follows sequences defined by
iteration, z(n+1) = f(z(n), c), in a German-language window: type a formula
f(z, c) such as z^2+c, a start value z and a parameter c, compute the formula
once, or append its value to a numbered sequence and see whether the sequence
stays within the escape radius of the Mandelbrot set.
.
The package also holds orbitula-cli, the same workbench without a window, for
scripts.")

# The libraries the programs link come from dpkg-shlibdeps. It cannot see what
# the window only names or loads at run time, so these are listed here: fonts-wine
# has the fonts with Tahoma's metrics that the window's layout is measured in;
# fonts-dejavu-extra has the condensed bold face that stands in where Tahoma's
# bold is no heavier than its regular face; qt6-translations-l10n has Qt's
# German texts for its own dialogs and buttons.
# Qt's X11 platform plugin and the compose input method (dead keys such as ^)
# come with libqt6gui6, which shlibdeps finds; qt6-qpa-plugins only adds VNC.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-dejavu-extra, qt6-translations-l10n")
# "Online-Hilfe" hands the help page to xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
