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

# Where Debian's xscreensaver looks for its screensavers ("hacks") and for
# the settings program's descriptions of them, below the prefix; the hack
# finds the data folder from its own folder as the programs do from bin/.
set(LIGHTSOURCE_INSTALL_HACKDIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
set(LIGHTSOURCE_INSTALL_HACK_CONFIGDIR ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
file(RELATIVE_PATH LIGHTSOURCE_DATA_FROM_HACKS
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/xscreensaver ${CMAKE_INSTALL_FULL_DATADIR}/lightsource)
