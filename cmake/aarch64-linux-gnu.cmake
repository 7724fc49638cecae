# Cross build for 64-bit ARM with Debian's cross compiler
# (g++-aarch64-linux-gnu), the programs run under user-mode emulation
# (qemu-user): cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(LIGHTSOURCE_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${LIGHTSOURCE_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LIGHTSOURCE_CROSS_TRIPLE}-g++)

# The target's libc and libstdc++ live here; libraries and packages are
# looked for only under it, programs (the emulator, tools) only on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${LIGHTSOURCE_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest and test discovery run the test programs through the emulator, with
# the target's dynamic loader and libraries taken from the same folder.
find_program(LIGHTSOURCE_QEMU_AARCH64 qemu-aarch64)
if(LIGHTSOURCE_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LIGHTSOURCE_QEMU_AARCH64} -L /usr/${LIGHTSOURCE_CROSS_TRIPLE})
endif()
