# The Windows program: the host shell over the system's own USER32 and
# GDI32, with the resources compiled in, and the release zip. Included from
# the top-level CMakeLists.txt in Windows builds (mingw-w64, natively or
# cross, and MSVC).

# Manifest 1 and the version information (resources/program.rc.in) for the
# program of target `name` (its file name without .exe), described as
# `description`; a third argument names its file where that is not
# `name`.exe.
function(lightsource_add_program_resources name description)
  set(LIGHTSOURCE_MANIFEST ${PROJECT_SOURCE_DIR}/resources/lightsource.manifest)
  set(LIGHTSOURCE_FILE_NAME ${name}.exe)
  if(ARGC GREATER 2)
    set(LIGHTSOURCE_FILE_NAME ${ARGV2})
  endif()
  get_filename_component(LIGHTSOURCE_INTERNAL_NAME ${LIGHTSOURCE_FILE_NAME} NAME_WLE)
  set(LIGHTSOURCE_FILE_DESCRIPTION ${description})
  configure_file(${PROJECT_SOURCE_DIR}/resources/program.rc.in
                 ${PROJECT_BINARY_DIR}/generated/${name}.rc @ONLY)
  target_sources(${name} PRIVATE ${PROJECT_BINARY_DIR}/generated/${name}.rc)
  # The resource compiler reads the manifest when it compiles the script.
  set_source_files_properties(${PROJECT_BINARY_DIR}/generated/${name}.rc TARGET_DIRECTORY ${name} PROPERTIES
    OBJECT_DEPENDS "${LIGHTSOURCE_MANIFEST};${PROJECT_BINARY_DIR}/generated/lightsource_version.h")
endfunction()

# A GUI program (no console) whose entry point is the host's WinMain, over
# one host library. win_main.cpp is named here rather than taken from the
# host library: nothing refers to WinMain, so the linker would not pull it
# out of a library.
function(lightsource_add_windows_program name host_library)
  add_executable(${name} WIN32
    ${PROJECT_SOURCE_DIR}/host/win_main.cpp
    ${PROJECT_SOURCE_DIR}/resources/lightsource.rc)
  target_link_libraries(${name} PRIVATE ${host_library} user32 gdi32)
  lightsource_add_program_resources(${name} "${LIGHTSOURCE_PRODUCT_NAME}")
endfunction()

# lightsource.exe, windowed at 1:1 unless told otherwise.
lightsource_add_windows_program(lightsource lightsource_host)
lightsource_add_program_resources(lightsource-frames "${LIGHTSOURCE_PRODUCT_NAME}: frame renderer")

# lightsource.scr, the screensaver: the same host with a start-up of its own
# (/s, /p HWND, /c), its string 1 and settings dialog 104 besides the
# program's resources.
add_executable(lightsource-screensaver WIN32
  ${PROJECT_SOURCE_DIR}/host/saver_main.cpp
  ${PROJECT_SOURCE_DIR}/host/saver_cover.cpp
  ${PROJECT_SOURCE_DIR}/host/saver_settings.cpp
  ${PROJECT_SOURCE_DIR}/resources/lightsource.rc
  ${PROJECT_SOURCE_DIR}/resources/screensaver.rc)
set_target_properties(lightsource-screensaver PROPERTIES OUTPUT_NAME lightsource SUFFIX .scr)
target_link_libraries(lightsource-screensaver PRIVATE lightsource_host user32 gdi32)
lightsource_add_program_resources(lightsource-screensaver "${LIGHTSOURCE_PRODUCT_NAME}: screensaver"
                                  lightsource.scr)
set_source_files_properties(${PROJECT_SOURCE_DIR}/resources/screensaver.rc TARGET_DIRECTORY lightsource-screensaver
  PROPERTIES OBJECT_DEPENDS ${PROJECT_BINARY_DIR}/generated/lightsource_version.h)

# A copy of the logo beside the programs, so that they run from the build folder.
foreach(program lightsource lightsource-screensaver)
  add_custom_command(TARGET ${program} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/assets/lgo320.bmp
            $<TARGET_FILE_DIR:${program}>/lgo320.bmp)
endforeach()

# The release: lightsource-<version>-win32.zip (or -win64), made by
# `cmake --build BUILD --target package`, one folder of that name holding
# the two programs stripped of their symbols, the logo and README.txt. The
# programs in the build folder keep their symbols, for debugging.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(LIGHTSOURCE_RELEASE_SYSTEM win64)
else()
  set(LIGHTSOURCE_RELEASE_SYSTEM win32)
endif()
configure_file(${PROJECT_SOURCE_DIR}/resources/release_readme.txt.in
               ${PROJECT_BINARY_DIR}/generated/README.txt @ONLY NEWLINE_STYLE CRLF)
install(TARGETS lightsource lightsource-frames lightsource-screensaver RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/assets/lgo320.bmp ${PROJECT_BINARY_DIR}/generated/README.txt
        DESTINATION .)
# The installed programs lose their symbols and debug information. strip
# would stamp them with the time it runs at; SOURCE_DATE_EPOCH keeps the
# header's time stamp at 0, as the linker left it.
if(CMAKE_STRIP)
  foreach(program lightsource.exe lightsource-frames.exe lightsource.scr)
    install(CODE "execute_process(COMMAND \${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
                    ${CMAKE_STRIP} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program}\"
                    COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME lightsource)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(LIGHTSOURCE_RELEASE_NAME lightsource-${PROJECT_VERSION}-${LIGHTSOURCE_RELEASE_SYSTEM})
set(CPACK_PACKAGE_FILE_NAME ${LIGHTSOURCE_RELEASE_NAME})
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/release)
include(CPack)

if(LIGHTSOURCE_TESTS)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/windows ${PROJECT_BINARY_DIR}/tests/windows)
endif()
