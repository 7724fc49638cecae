# What cmake --install puts where (the folders of cmake/install_layout.cmake),
# one list per kind of file, and the Debian package made from that tree
# (cmake/debian_package.cmake). A new program, page, entry or size is one
# more word in its list.

# Programs, into bin/.
set(LIGHTSOURCE_INSTALL_PROGRAMS lightsource lightsource-frames lightsource-make-logo)
# Screensavers for xscreensaver ("hacks"), into the folder Debian's
# xscreensaver runs them from, each with its description for the settings
# program, packaging/<name>.xml.
set(LIGHTSOURCE_INSTALL_HACKS lightsource-hack)
# Manual pages, docs/man/<name>.<section>; the build compresses them.
set(LIGHTSOURCE_INSTALL_MANUAL_PAGES lightsource.6 lightsource-frames.1 lightsource-make-logo.1 lightsource-hack.6)
# Texts for the documentation folder, packaging/<name>: how to add the
# screensaver to xscreensaver's list, which no package can do.
set(LIGHTSOURCE_INSTALL_DOCS README.xscreensaver)
# Desktop entries, packaging/<name>.desktop.
set(LIGHTSOURCE_INSTALL_DESKTOP_ENTRIES lightsource)
# The sizes of icon 101 the desktops pick from, in pixels; the build draws
# each from the icon's pixel rows.
set(LIGHTSOURCE_INSTALL_ICON_SIZES 16 22 24 32 48 64 128 256)
# The programs' data, into share/lightsource/.
set(LIGHTSOURCE_INSTALL_DATA ${PROJECT_SOURCE_DIR}/assets/lgo320.bmp)

find_program(LIGHTSOURCE_GZIP gzip REQUIRED)
# The folders an install makes are everyone's to read, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

foreach(program IN LISTS LIGHTSOURCE_INSTALL_PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

foreach(hack IN LISTS LIGHTSOURCE_INSTALL_HACKS)
  if(TARGET ${hack})
    install(TARGETS ${hack} RUNTIME DESTINATION ${LIGHTSOURCE_INSTALL_HACKDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/${hack}.xml DESTINATION ${LIGHTSOURCE_INSTALL_HACK_CONFIGDIR})
  endif()
endforeach()

install(FILES ${LIGHTSOURCE_INSTALL_DATA} DESTINATION ${LIGHTSOURCE_INSTALL_DATADIR})

# Compressed as Debian wants them: at the highest level, with no name or
# time in the header, so that two builds give the same bytes.
set(manual_outputs)
foreach(page IN LISTS LIGHTSOURCE_INSTALL_MANUAL_PAGES)
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page})
  set(output ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${LIGHTSOURCE_GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  list(APPEND manual_outputs ${output})
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(lightsource-manual-pages ALL DEPENDS ${manual_outputs})

foreach(entry IN LISTS LIGHTSOURCE_INSTALL_DESKTOP_ENTRIES)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${entry}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endforeach()

# The icon as PNG files in the hicolor theme, which every desktop reads.
set(icon_arguments)
set(icon_outputs)
foreach(size IN LISTS LIGHTSOURCE_INSTALL_ICON_SIZES)
  set(folder ${PROJECT_BINARY_DIR}/icons/hicolor/${size}x${size}/apps)
  file(MAKE_DIRECTORY ${folder})
  list(APPEND icon_arguments ${size} ${folder}/lightsource.png)
  list(APPEND icon_outputs ${folder}/lightsource.png)
  install(FILES ${folder}/lightsource.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(OUTPUT ${icon_outputs}
  COMMAND lightsource-make-icons ${icon_arguments}
  DEPENDS lightsource-make-icons VERBATIM)
add_custom_target(lightsource-icons ALL DEPENDS ${icon_outputs})

# What Debian wants of every package: the copyright and the changelog.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND ${LIGHTSOURCE_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog
          > ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(lightsource-changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(text IN LISTS LIGHTSOURCE_INSTALL_DOCS)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${text} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/debian_package.cmake)
