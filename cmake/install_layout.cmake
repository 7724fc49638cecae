# The folders an install puts the project's files in, below the install
# prefix (GNUInstallDirs: bin/, share/, share/man/ unless the cache says
# otherwise), and the data folder as the programs look for it.
include(GNUInstallDirs)

# The programs' own data: the logo.
set(LIGHTSOURCE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/lightsource)

# The programs find the installed data folder from their own place: the way
# from the programs' folder to the data folder, fixed here ("../share/
# lightsource"), is followed from the folder the running program is in. So a
# prefix moved elsewhere, or staged with DESTDIR, still finds its own logo.
file(RELATIVE_PATH LIGHTSOURCE_DATA_FROM_PROGRAMS
     ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/lightsource)
