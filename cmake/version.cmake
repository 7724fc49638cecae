# The project's one version number (project() in the top CMakeLists.txt),
# written into lightsource_version.h for --version and the Windows
# programs' version resources, with the names those carry.
set(LIGHTSOURCE_PRODUCT_NAME "Zinnober Lightsource Logo")
set(LIGHTSOURCE_COPYRIGHT "Copyright (C) 2026 the Zinnober Lightsource Logo developers")
# The four numbers of a version resource: major, minor, patch, 0.
set(LIGHTSOURCE_VERSION_PATCH 0)
if(NOT "${PROJECT_VERSION_PATCH}" STREQUAL "")
  set(LIGHTSOURCE_VERSION_PATCH ${PROJECT_VERSION_PATCH})
endif()
configure_file(${PROJECT_SOURCE_DIR}/resources/lightsource_version.h.in
               ${PROJECT_BINARY_DIR}/generated/lightsource_version.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)
