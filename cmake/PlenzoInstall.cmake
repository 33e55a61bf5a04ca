# What `cmake --install` puts into a prefix: the shared libraries with their
# SONAME versions, the headers a caller includes, a CMake package
# (find_package(Plenzo CONFIG) with Plenzo:: targets) and a pkg-config file.
# Headers keep the folder names they have in the tree (Core/, Drawing/,
# platform/, graphics/, raster/, printing/) under include/plenzo, so that code
# includes them the same way inside and outside the tree.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PLENZO_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/plenzo)
set(PLENZO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Plenzo)

# Every library the output library needs at run time, in dependency order.
set(PLENZO_INSTALLED_LIBRARIES
  orvane_system orvane_drawing orvane_fonts orvane_freetype orvane_gpimage
  plenzo_platform plenzo_gdiplus)

foreach(library IN LISTS PLENZO_INSTALLED_LIBRARIES)
  set_target_properties(${library} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    # The libraries load each other from the folder they are installed in,
    # and the build tree keeps them in one folder too, so they carry the
    # same run path there. A build path that the install step rewrote in
    # place would be padded with empty elements to make room for the new
    # one, and the loader reads an empty element as the working directory.
    INSTALL_RPATH "$ORIGIN"
    BUILD_WITH_INSTALL_RPATH ON)
endforeach()

# Include folders of the build tree stay build-only; an installed target
# points at the installed headers instead.
target_include_directories(orvane_contracts INTERFACE
  $<INSTALL_INTERFACE:${PLENZO_INSTALL_INCLUDEDIR}>)

install(TARGETS orvane_contracts ${PLENZO_INSTALLED_LIBRARIES}
  EXPORT PlenzoTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${PLENZO_INSTALL_INCLUDEDIR})

# The contracts of the outside components, the platform's public API (a
# caller hands in a Gdiplus::Graphics of its own), and the contexts.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/contracts/
  DESTINATION ${PLENZO_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
# The glyph coverage cache is the output library's own use of the platform,
# reached by no public header: it stays in the build tree.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/platform
  DESTINATION ${PLENZO_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h"
  PATTERN "GlyphCoverageCache.h" EXCLUDE)
# The contexts: the output library's public include folder of the build tree
# (plenzo_public_headers), which holds nothing else.
install(DIRECTORY ${PLENZO_PUBLIC_INCLUDE_DIR}/
  DESTINATION ${PLENZO_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")

install(EXPORT PlenzoTargets NAMESPACE Plenzo:: DESTINATION ${PLENZO_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/PlenzoConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/PlenzoConfig.cmake
  INSTALL_DESTINATION ${PLENZO_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/PlenzoConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/PlenzoConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/PlenzoConfigVersion.cmake
  DESTINATION ${PLENZO_INSTALL_CMAKEDIR})

configure_file(${CMAKE_CURRENT_LIST_DIR}/plenzo.pc.in ${CMAKE_CURRENT_BINARY_DIR}/plenzo.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/plenzo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
