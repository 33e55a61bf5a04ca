# The test font configuration: plenzo_test_fonts gives a test binary
# TestSupport::useTestFonts() (tests/support/TestFonts.h). The font is made at
# build time by plenzo_make_test_fonts into the build tree, next to the
# configured fontconfig file that lists it.
if(NOT TARGET plenzo_test_fonts)
  pkg_check_modules(TEST_FONTS_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  pkg_get_variable(PLENZO_FONTCONFIG_CONFDIR fontconfig confdir)
  if(NOT PLENZO_FONTCONFIG_CONFDIR)
    set(PLENZO_FONTCONFIG_CONFDIR /etc/fonts)
  endif()
  set(PLENZO_SYSTEM_FONTCONFIG ${PLENZO_FONTCONFIG_CONFDIR}/fonts.conf)
  set(PLENZO_TEST_FONT_DIR ${PROJECT_BINARY_DIR}/test-fonts)
  set(_fonts_src ${PROJECT_SOURCE_DIR}/tests/support/fonts)
  configure_file(${_fonts_src}/test-fonts.conf.in ${PLENZO_TEST_FONT_DIR}/fonts.conf @ONLY)

  plenzo_add_executable(plenzo_make_test_fonts
    SOURCES ${_fonts_src}/MakeTestFonts.cpp ${_fonts_src}/SymbolTestFont.cpp
            ${_fonts_src}/SfntWriter.cpp)
  set(_symbol_font ${PLENZO_TEST_FONT_DIR}/fonts/PlenzoTestWingdings.ttf)
  add_custom_command(OUTPUT ${_symbol_font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PLENZO_TEST_FONT_DIR}/fonts
    COMMAND plenzo_make_test_fonts ${_symbol_font}
    DEPENDS plenzo_make_test_fonts
    COMMENT "Test font: Wingdings symbol font")
  add_custom_target(plenzo_test_font_files DEPENDS ${_symbol_font})

  add_library(plenzo_test_fonts STATIC
    ${PROJECT_SOURCE_DIR}/tests/support/TestFonts.cpp ${_fonts_src}/SymbolTestFont.cpp
    ${_fonts_src}/SfntWriter.cpp)
  target_compile_options(plenzo_test_fonts PRIVATE ${PLENZO_WARNINGS})
  target_compile_definitions(plenzo_test_fonts PRIVATE
    PLENZO_TEST_FONTS_CONF="${PLENZO_TEST_FONT_DIR}/fonts.conf")
  target_include_directories(plenzo_test_fonts PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(plenzo_test_fonts PRIVATE PkgConfig::TEST_FONTS_FONTCONFIG)
  add_dependencies(plenzo_test_fonts plenzo_test_font_files)
endif()
