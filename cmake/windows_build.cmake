# What every Windows build of the project shares, included before any
# target is made (the programs and their tests alike).

# The oldest system the programs run on is Windows Vista (6.0): the headers
# then declare nothing a newer system alone has, and the executables'
# headers say so (the subsystem and system versions below). The imports
# need it: GetTickCount64 (through the toolchain's threads library) and
# CreateWaitableTimerExW are Vista's; tests/windows/check_imports.py holds
# every import to this version.
set(LIGHTSOURCE_WINDOWS_VERSION 6.0)
add_compile_definitions(_WIN32_WINNT=0x0600 WINVER=0x0600)

if(MINGW)
  add_link_options(
    # The version the system checks before it runs a program.
    -Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,0
    -Wl,--major-os-version,6 -Wl,--minor-os-version,0
    # The main thread's stack reserve, and the default of every thread the
    # program starts (the effect's worker asks for 4 KiB at first): 1 MiB.
    -Wl,--stack,1048576
    # No time stamp in the header: two builds of the same sources give the
    # same bytes.
    -Wl,--no-insert-timestamp)
endif()
