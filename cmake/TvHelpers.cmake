# Helpers that give every library, test, benchmark and fuzz target the same shape.

# Real-world test files: those that may be redistributed are kept in the
# repository's testdata/; the others (flights that carry pilots' names, files
# under other licences) only in the shared folder beside the checkout. Tests
# look in testdata/ first; a test whose files are in neither skips and says so.
set(TV_TEST_DATA_DIR "${PROJECT_SOURCE_DIR}/testdata")
set(TV_SHARED_DATA_DIR "${PROJECT_SOURCE_DIR}/../shared/data" CACHE PATH
    "Folder of the real-world test files that the repository does not carry")

# tv_library(NAME <name> DEF <file.def> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#
# Builds <name>_core, a static archive of position-independent objects that the
# tests and fuzz targets link to (so they can reach internal functions), and
# lib<name>.so from the same objects. The shared object exports exactly the
# names listed in the .def file: symbols are hidden by default and a linker
# version script made from the .def makes only those global. A test checks it.
# DEPS are the project's shared libraries whose headers the public header
# uses or whose exports it calls; PRIVATE_DEPS (outside packages, static
# archives compiled in) stay inside the shared object, so that the installed
# package asks its users for none of them.
function(tv_library)
  cmake_parse_arguments(TV "" "NAME;DEF" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${TV_NAME}_core STATIC ${TV_SOURCES})
  target_include_directories(${TV_NAME}_core PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${TV_NAME}_core PUBLIC ${TV_DEPS} ${TV_PRIVATE_DEPS})
  target_link_libraries(${TV_NAME}_core PRIVATE tv_export_guard)

  set(def ${CMAKE_CURRENT_SOURCE_DIR}/${TV_DEF})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  file(STRINGS ${def} def_lines)
  set(script "{\n  global:\n")
  foreach(line IN LISTS def_lines)
    if(line MATCHES "^[ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]+@[0-9]+")
      string(APPEND script "    ${CMAKE_MATCH_1};\n")
    endif()
  endforeach()
  string(APPEND script "  local: *;\n};\n")
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${TV_NAME}.map)
  file(WRITE ${map} "${script}")

  set(stub ${CMAKE_CURRENT_BINARY_DIR}/${TV_NAME}_so.cpp)
  file(WRITE ${stub} "// lib${TV_NAME}.so is made of the objects of ${TV_NAME}_core.\n")
  add_library(${TV_NAME} SHARED ${stub})
  target_link_libraries(${TV_NAME}
    PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${TV_NAME}_core>"
    PUBLIC ${TV_DEPS})
  target_include_directories(${TV_NAME} INTERFACE
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_options(${TV_NAME} PRIVATE "LINKER:--version-script=${map}")
  if(TV_NO_UNDEFINED)
    target_link_options(${TV_NAME} PRIVATE "LINKER:--no-undefined")
  endif()
  # Installed, the libraries find the ones they link to beside themselves,
  # whatever the prefix.
  set_target_properties(${TV_NAME} PROPERTIES LINK_DEPENDS ${map}
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "$ORIGIN")
  set_property(GLOBAL APPEND PROPERTY TV_LIBRARIES ${TV_NAME})

  if(TV_BUILD_TESTS)
    add_test(NAME ${TV_NAME}.exports_match_def
      COMMAND ${CMAKE_COMMAND} -DLIB=$<TARGET_FILE:${TV_NAME}> -DDEF=${def}
              -P ${PROJECT_SOURCE_DIR}/cmake/CheckExports.cmake)
    set_tests_properties(${TV_NAME}.exports_match_def PROPERTIES LABELS unit)
  endif()
endfunction()

# tv_test(NAME <name> SOURCES ... [LINK ...] [INCLUDES ...] [DEFINES ...]
#         [DEPENDS ...] [TZ <zone>] [LABEL <label>])
# A GoogleTest program; every case gets a fixed TZ (UTC unless named) so that
# no test depends on the machine's zone, and the two data folders' paths.
# INCLUDES are private include folders (a library's src/ for its internal
# seams), DEFINES private compile definitions, DEPENDS targets built first
# (a shared object the test loads itself). LABEL sorts the cases for
# `ctest -L`: "unit" (the default: in-process, quick), "cli" (runs tavrel),
# "device" (runs tavrel or a control against a simulator), "sweep" (the
# analysis accuracy sweep).
function(tv_test)
  cmake_parse_arguments(TV "" "NAME;TZ;LABEL" "SOURCES;LINK;INCLUDES;DEFINES;DEPENDS" ${ARGN})
  if(NOT TV_BUILD_TESTS)
    return()
  endif()
  if(NOT TV_TZ)
    set(TV_TZ UTC)
  endif()
  if(NOT TV_LABEL)
    set(TV_LABEL unit)
  endif()
  add_executable(${TV_NAME} ${TV_SOURCES})
  # A test program's own code is compiled without optimisation whatever the
  # preset: the tests are many and their instrumented code is slow to
  # optimise, while the code they exercise is the libraries', built as the
  # preset says.
  target_compile_options(${TV_NAME} PRIVATE -O0)
  target_link_libraries(${TV_NAME} PRIVATE ${TV_LINK} tv_testsupport GTest::gtest GTest::gtest_main)
  target_include_directories(${TV_NAME} PRIVATE ${TV_INCLUDES})
  target_compile_definitions(${TV_NAME} PRIVATE ${TV_DEFINES})
  if(TV_DEPENDS)
    add_dependencies(${TV_NAME} ${TV_DEPENDS})
  endif()
  gtest_discover_tests(${TV_NAME}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${TV_NAME}/"
    PROPERTIES
      ENVIRONMENT "TZ=${TV_TZ};TV_TEST_DATA=${TV_TEST_DATA_DIR};TV_SHARED_DATA=${TV_SHARED_DATA_DIR}"
               TIMEOUT 300
               LABELS ${TV_LABEL})
endfunction()

# tv_bench(NAME <name> SOURCES ... [LINK ...])
function(tv_bench)
  cmake_parse_arguments(TV "" "NAME" "SOURCES;LINK" ${ARGN})
  add_executable(${TV_NAME} ${TV_SOURCES})
  target_link_libraries(${TV_NAME} PRIVATE ${TV_LINK} benchmark::benchmark)
endfunction()

# tv_fuzz(NAME <name> SOURCES ... [LINK ...])
# A libFuzzer target, part of fuzz_all; its seed corpus is fuzz/corpus/<name>/
# in the source tree.
function(tv_fuzz)
  cmake_parse_arguments(TV "" "NAME" "SOURCES;LINK" ${ARGN})
  add_executable(${TV_NAME} ${TV_SOURCES})
  target_link_libraries(${TV_NAME} PRIVATE ${TV_LINK})
  target_link_options(${TV_NAME} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_all ${TV_NAME})
endfunction()
