# text of the platform layer: sources added to plenzo_platform_internal.
# Font families resolved with fontconfig, design metrics read with FreeType,
# glyph outlines through Cairo's FreeType backend (cairo-ft).

pkg_check_modules(TEXT_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(TEXT_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(TEXT_CAIRO_FT REQUIRED IMPORTED_TARGET cairo-ft)

target_sources(plenzo_platform_internal PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/text/CmapLookup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/DesignMetrics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/DriverStringFlat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/FaceChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/FamilyLookup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/FontFace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/FontFamilyFlat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/FontFlat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/GlyphCoverageCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/GlyphMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/GlyphOutlines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/TextRasterMode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/Utf16.cpp)

target_link_libraries(plenzo_platform_internal PRIVATE
  PkgConfig::TEXT_FREETYPE PkgConfig::TEXT_FONTCONFIG PkgConfig::TEXT_CAIRO_FT plenzo_unicode)
