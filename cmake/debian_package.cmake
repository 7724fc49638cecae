# The Debian package: what cmake --install puts under /usr, made by CPack.
#   cmake --build build --target package
# gives build/package/lightsource_<version>_<architecture>.deb.

set(LIGHTSOURCE_PACKAGE_MAINTAINER "Zinnober Lightsource Logo developers <lightsource@example.org>"
    CACHE STRING "The Debian package's maintainer, a name and a mail address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lightsource)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT ${LIGHTSOURCE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LIGHTSOURCE_PACKAGE_MAINTAINER})
# lightsource_1.0_amd64.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, as dpkg-shlibdeps finds them (Debian:
# dpkg-dev); besides them the driver dialog's font, which is read by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# lightsource-hack is a screensaver for xscreensaver, which runs it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time software-rendered light-source logo demo")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
A logo lies in a plane facing the viewer while a point light moves slowly
behind it from left to right. Fifteen hundred coloured soft rays radiate
from the light and turn about three axes; they reach the front of the logo
only through the holes of its lettering.

Every frame is drawn by the processor alone into a 320 x 240 picture and is
defined exactly: the same moment of the effect gives the same frame, bit for
bit, on every machine. The demo runs in a window or full screen; the package
also holds lightsource-frames, which renders any frame as a PNG or raw file
(or a sequence of them, for a video), and lightsource-make-logo, which draws
the logo. lightsource-hack shows the effect as a screensaver for
xscreensaver.]])
# Only the package itself; no source package.
set(CPACK_SOURCE_GENERATOR "")

include(CPack)
