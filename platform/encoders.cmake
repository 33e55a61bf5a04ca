# Image encoders (BMP, JPEG, GIF, TIFF, PNG) and the encoder flat functions of
# the platform library, on libdeflate (PNG), libjpeg(-turbo), libtiff and giflib.
# Included at the end of platform/CMakeLists.txt.

pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(LIBTIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
# giflib ships no pkg-config file on Debian.
find_package(GIF 5 REQUIRED)

target_sources(plenzo_platform_internal PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/BmpEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/CodecTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/DeflatePiece.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/EncoderListFlat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/EncoderParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/EncoderThreadLoan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/GifEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/HalftonePalette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/HelperThreads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/IndexRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/JpegEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/LockedRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/MultiFrameSessions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/PngEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/PngRowFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/PngScratch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/RowOps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/SaveFlat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/SourceImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/StreamSink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/TiffEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/TiffFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/TiffFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/TiffLzw.cpp)

target_link_libraries(plenzo_platform_internal PRIVATE
  PkgConfig::LIBJPEG PkgConfig::LIBTIFF PkgConfig::LIBDEFLATE GIF::GIF)

# The per-row loops of the PNG writer and of the row shuffles are written for
# the loop vectoriser, which -O2 runs only in its cheapest mode.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/PngRowFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/imaging/encoders/RowOps.cpp
  PROPERTIES COMPILE_OPTIONS "-ftree-vectorize;$<$<CXX_COMPILER_ID:GNU>:-fvect-cost-model=dynamic>")
