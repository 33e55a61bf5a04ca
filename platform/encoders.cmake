# Image encoders (BMP, JPEG, GIF, TIFF, PNG) and the encoder flat functions of
# the platform library, on libpng, libjpeg(-turbo), libtiff and giflib.
# Included at the end of platform/CMakeLists.txt.

pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(LIBTIFF REQUIRED IMPORTED_TARGET libtiff-4)
# giflib ships no pkg-config file on Debian.
find_package(GIF 5 REQUIRED)

target_sources(plenzo_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/BmpEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/CodecTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/EncoderListFlat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/EncoderParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/GifEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/HalftonePalette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/IndexRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/JpegEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/LockedRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/MultiFrameSessions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/PngEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/RowOps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/SaveFlat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/SourceImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/StreamSink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/TiffEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/TiffFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/encoders/TiffFrame.cpp)

target_link_libraries(plenzo_platform PRIVATE
  PkgConfig::LIBPNG PkgConfig::LIBJPEG PkgConfig::LIBTIFF GIF::GIF)
