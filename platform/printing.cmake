# Printing of the platform layer: GDI32, WINSPOOL and KERNEL32 on CUPS, and
# GDI+ on a printer DC. Pages are PostScript written by Cairo; queues and their
# PPDs come from libcups, loaded at run time when a printer is first asked for
# (common/loaders/CupsLibrary.h, the loader the Core runtime uses too): only
# the headers of libcups2-dev are needed to build, and processes that never
# print do not map it.
# Included at the end of platform/CMakeLists.txt.

find_package(Cups REQUIRED)
pkg_check_modules(CAIRO_PS REQUIRED IMPORTED_TARGET cairo-ps)

target_sources(plenzo_platform_internal PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/printing/CupsConnection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/printing/DcMapping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/printing/DscCopies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/printing/GdiDc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/printing/GlobalMemory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/printing/GraphicsOnDcFlat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/printing/LastError.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/printing/PageSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/printing/PpdReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/printing/PrinterDc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/printing/PrinterModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/printing/PrintJob.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/printing/PsDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/printing/Spooler.cpp)

target_include_directories(plenzo_platform_internal PRIVATE
  $<TARGET_PROPERTY:Cups::Cups,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(plenzo_platform_internal PRIVATE PkgConfig::CAIRO_PS plenzo_cups_loader)
