# What the two mingw-w64 toolchain files share; each sets
# LIGHTSOURCE_CROSS_TRIPLE and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)

# The -posix compilers: GoogleTest needs std::mutex and std::thread, which
# the win32 thread model of Debian's default variant lacks.
find_program(CMAKE_C_COMPILER NAMES ${LIGHTSOURCE_CROSS_TRIPLE}-gcc-posix ${LIGHTSOURCE_CROSS_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${LIGHTSOURCE_CROSS_TRIPLE}-g++-posix ${LIGHTSOURCE_CROSS_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${LIGHTSOURCE_CROSS_TRIPLE}-windres REQUIRED)

# Headers and libraries of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${LIGHTSOURCE_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program is linked statically, so that it needs no DLL of the
# compiler's run time (libgcc_s, libstdc++, libwinpthread) beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# CTest and test discovery run the programs under Wine, in a prefix of the
# build folder's own (tools/wine_run.sh creates it on first use).
find_program(LIGHTSOURCE_WINE wine)
if(LIGHTSOURCE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine_run.sh
      ${CMAKE_BINARY_DIR}/wine-prefix)
endif()
