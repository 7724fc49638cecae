# Cross build for 32-bit Windows with Debian's mingw-w64
# (g++-mingw-w64-i686-posix); the programs run under Wine:
#   cmake -S . -B build-win32 --toolchain cmake/i686-w64-mingw32.cmake
set(LIGHTSOURCE_CROSS_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/windows_cross.cmake)
