# One place for the options every target of the project shares: warnings as
include(GoogleTest OPTIONAL)
# errors, sanitizers, visibility and test registration.

if(PLENZO_SANITIZE)
  add_compile_options(-fsanitize=${PLENZO_SANITIZE} -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${PLENZO_SANITIZE})
endif()

# Fuzz builds give every target libFuzzer's coverage feedback, so that the
# fuzzers see the paths they open in the library and not only in the targets;
# the fuzzer's own main is linked into the fuzz executables alone.
if(PLENZO_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PLENZO_BUILD_FUZZ needs clang: configure with "
                        "-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(PLENZO_WARNINGS -Wall -Wextra -Wconversion -Wdouble-promotion -Wshadow
                    -Wnon-virtual-dtor -Wold-style-cast -Werror)
if(PLENZO_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # The sanitizers' instrumentation defeats GCC's flow analysis: it reports
  # "may be used uninitialized" inside the standard library (std::regex,
  # std::function) where nothing is. The optimised build keeps the warning.
  list(APPEND PLENZO_WARNINGS -Wno-maybe-uninitialized)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Clang (the fuzz build's compiler) reads two warnings wider than GCC,
  # whose reading the sources are held to: -Wdouble-promotion also reports
  # every float widened to double in an initialisation or argument, and
  # -Wconversion includes sign conversions.
  list(APPEND PLENZO_WARNINGS -Wno-double-promotion -Wno-sign-conversion)
endif()

# Leaks of system libraries that sanitizer builds must not count, built into
# every executable there.
if(PLENZO_SANITIZE)
  set(PLENZO_SANITIZER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tools/dev/LeakSuppressions.cpp)
endif()

# Every function and object in a section of its own, so that a link drops
# the code that nothing reaches (PLENZO_LINK_OPTIONS): a shared library keeps
# what its exports and its own calls need, a program that links our
# libraries' static copies (plenzo_add_static_copy) only what it calls. Less
# code is mapped, and less of it is read in around each page fault.
set(PLENZO_SECTION_OPTIONS -ffunction-sections -fdata-sections)
set(PLENZO_LINK_OPTIONS -Wl,--gc-sections -Wl,-O1)

# plenzo_add_library(<name> SHARED|STATIC|OBJECT SOURCES ... [PUBLIC_INCLUDE dirs]
#                    [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# Shared libraries hide every symbol that is not marked for export.
function(plenzo_add_library name kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_INCLUDE;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} ${kind} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${PLENZO_WARNINGS} ${PLENZO_SECTION_OPTIONS})
  if(kind STREQUAL "SHARED")
    target_link_options(${name} PRIVATE ${PLENZO_LINK_OPTIONS})
  endif()
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # Folders of the source tree are for the build only; installed targets
  # find their headers under the install prefix (cmake/PlenzoInstall.cmake).
  foreach(dir IN LISTS ARG_PUBLIC_INCLUDE)
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${dir}>)
  endforeach()
  if(ARG_PUBLIC_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
  endif()
  if(ARG_PRIVATE_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LIBS})
  endif()
endfunction()

# plenzo_add_static_copy(<name> OBJECTS <object library> [LIBS ...])
# An archive of the objects that <object library> compiled once for its
# shared library, for a program that builds our code into itself: the linker
# takes from it only the objects that the program reaches. LIBS are what those
# objects need, our own libraries among them given by their static copies too:
# a program links our code one way only, so that every library state (a
# cache, a registry, the runtime's start-up) exists once in it.
function(plenzo_add_static_copy name)
  cmake_parse_arguments(ARG "" "OBJECTS" "LIBS" ${ARGN})
  add_library(${name} STATIC $<TARGET_OBJECTS:${ARG_OBJECTS}>)
  target_include_directories(${name} INTERFACE
    $<TARGET_PROPERTY:${ARG_OBJECTS},INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# plenzo_add_executable(<name> SOURCES ... [LIBS ...])
function(plenzo_add_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PLENZO_SANITIZER_SOURCES})
  target_compile_options(${name} PRIVATE ${PLENZO_WARNINGS} ${PLENZO_SECTION_OPTIONS})
  target_link_options(${name} PRIVATE ${PLENZO_LINK_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# plenzo_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...]): a GoogleTest
# binary whose cases are registered with ctest one by one, with the labels
# given (ctest -L selects by them).
function(plenzo_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PLENZO_SANITIZER_SOURCES})
  target_compile_options(${name} PRIVATE ${PLENZO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set(properties ENVIRONMENT "PLENZO_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# The include root that the output library gives its consumers: a folder of
# the build tree that holds copies of the public headers only, in the folders
# they have in the source tree, so that a consumer includes them the same way
# inside the tree and from an installed prefix, and cannot reach an internal
# header. Copies are refreshed whenever cmake runs (configure_file makes the
# header a dependency of the configuration).
set(PLENZO_PUBLIC_INCLUDE_DIR ${CMAKE_BINARY_DIR}/include)

# plenzo_public_headers(<folder> headers...): copies headers of the current
# source folder into PLENZO_PUBLIC_INCLUDE_DIR/<folder>.
function(plenzo_public_headers folder)
  foreach(header IN LISTS ARGN)
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${header}
                   ${PLENZO_PUBLIC_INCLUDE_DIR}/${folder}/${header} COPYONLY)
  endforeach()
endfunction()
