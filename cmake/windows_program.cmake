# The Windows program: the host shell over the system's own USER32 and
# GDI32, with the resources compiled in. Included from the top-level
# CMakeLists.txt in Windows builds (mingw-w64, natively or cross, and MSVC).

# A GUI program (no console) whose entry point is the host's WinMain, over
# one host library. win_main.cpp is named here rather than taken from the
# host library: nothing refers to WinMain, so the linker would not pull it
# out of a library.
function(lightsource_add_windows_program name host_library)
  add_executable(${name} WIN32
    ${PROJECT_SOURCE_DIR}/host/win_main.cpp
    ${PROJECT_SOURCE_DIR}/resources/lightsource.rc)
  target_link_libraries(${name} PRIVATE ${host_library} user32 gdi32)
endfunction()

# lightsource.exe, windowed at 1:1 unless told otherwise.
lightsource_add_windows_program(lightsource lightsource_host)

# A copy of the logo beside the program, so that it runs from the build folder.
add_custom_command(TARGET lightsource POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/assets/lgo320.bmp
          $<TARGET_FILE_DIR:lightsource>/lgo320.bmp)

if(LIGHTSOURCE_TESTS)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/windows ${PROJECT_BINARY_DIR}/tests/windows)
endif()
