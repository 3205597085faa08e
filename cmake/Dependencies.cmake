# System libraries, all from Debian packages (scripts/packages.txt installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xrandr xext)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(OPENGL REQUIRED IMPORTED_TARGET gl)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
# JPEG: decoded by stb_image (our patched copy of libstb-dev's header, as on Windows), written by
# libjpeg-turbo (the media generator and test fixtures).
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
find_path(MARWICK_STB_DIR stb_image.h PATHS /usr/include/stb REQUIRED)
# stb_image comes from our patched copy of the package's (third_party/stb/README.md).
set(MARWICK_STB_IMAGE_DIR ${PROJECT_SOURCE_DIR}/third_party/stb)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# sound: Ogg Vorbis decoding (the product); encoding (test fixtures)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
# Wayland sessions: the client library, EGL's window glue, the keymap library; the protocols'
# code is generated (cmake/WaylandProtocols.cmake). GIO talks to the desktop's idle monitor.
pkg_check_modules(WAYLAND REQUIRED IMPORTED_TARGET wayland-client wayland-egl xkbcommon)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
include(${PROJECT_SOURCE_DIR}/cmake/WaylandProtocols.cmake)
