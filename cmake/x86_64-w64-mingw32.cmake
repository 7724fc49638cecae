# Cross build for 64-bit Windows with Debian's mingw-w64
# (g++-mingw-w64-x86-64-posix); the programs run under Wine:
#   cmake -S . -B build-win64 --toolchain cmake/x86_64-w64-mingw32.cmake
set(LIGHTSOURCE_CROSS_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/windows_cross.cmake)
