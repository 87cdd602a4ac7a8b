# Shared settings for Valtor's targets.

# Every configuration builds with the same warnings, and stops at one: a new warning fails the
# build, and so the tests, in Debug and in Release (which CI builds) alike. A packager whose newer
# compiler warns in new ways may configure with -DVALTOR_WERROR=OFF. -Wshadow stays off: Qt's
# classes have members (view, model, layout) that ordinary names of ours shadow without harm.
option(VALTOR_WERROR "Treat compiler warnings as errors" ON)

function(valtor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${VALTOR_WERROR}>:-Werror>)
endfunction()

# Unity builds: a target's sources are compiled several to a unit, so that the headers and
# templates they share are parsed and instantiated once per unit instead of once per source.
# Sources of different folders never share a unit; file-local names need only differ within
# a folder. Off, every source is compiled on its own, as a developer may prefer while editing.
option(VALTOR_UNITY "Compile the libraries' sources several to a unit (unity build)" ON)
# 16 measured best of 4, 8 and 16 (54 editor sources: 103, 81, 65 s of processor time; longest
# unit 12, 16, 22 s).
set(VALTOR_UNITY_BATCH 16 CACHE STRING "Most sources of one folder in one unity unit")

# valtor_unity(target [APART source ...]): makes target a unity build when VALTOR_UNITY is on;
# the APART sources (paths relative to the target's folder) are compiled on their own.
function(valtor_unity target)
  cmake_parse_arguments(ARG "" "" "APART" ${ARGN})
  if(NOT VALTOR_UNITY)
    return()
  endif()
  get_target_property(root ${target} SOURCE_DIR)
  set(apart)
  foreach(src ${ARG_APART})
    get_filename_component(src ${src} ABSOLUTE BASE_DIR ${root})
    list(APPEND apart ${src})
  endforeach()
  set_source_files_properties(${apart} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  get_target_property(sources ${target} SOURCES)
  set(folders)
  foreach(src ${sources})
    get_filename_component(src ${src} ABSOLUTE BASE_DIR ${root})
    if(NOT src MATCHES "\\.(cpp|c)$" OR src IN_LIST apart)
      continue()
    endif()
    get_filename_component(folder ${src} DIRECTORY)
    file(RELATIVE_PATH folder ${root} ${folder})
    string(MAKE_C_IDENTIFIER "${target}_${folder}" folder)
    list(APPEND folders ${folder})
    list(APPEND ${folder}_sources ${src})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  # A folder's sources in units of near-equal size, in the order of their names.
  foreach(folder ${folders})
    list(LENGTH ${folder}_sources count)
    math(EXPR units "(${count} + ${VALTOR_UNITY_BATCH} - 1) / ${VALTOR_UNITY_BATCH}")
    set(i 0)
    foreach(src ${${folder}_sources})
      math(EXPR unit "${i} * ${units} / ${count}")
      set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${folder}_${unit})
      math(EXPR i "${i} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A unit includes its sources as headers, so GCC takes a fixture of a source's anonymous
  # namespace under a test of a named one for a header's type leaking out; it is not.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

include(GenerateExportHeader)

# valtor_library(name DIRS dir ... [LIBS ...] [PCH ...] [APART source ...]): a shared library made
# of every source below the dirs, a unity build but for the APART sources (see valtor_unity).
# Only what its headers mark with VALTOR_<FOLDER>_EXPORT, from <folder>/<folder>_export.h (folder
# in lower case), is seen outside it.
function(valtor_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS;PCH;APART" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c ${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} SHARED ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(TOUPPER ${folder} upper)
  string(TOLOWER ${folder} lower)
  generate_export_header(${name} BASE_NAME VALTOR_${upper}
    EXPORT_FILE_NAME ${VALTOR_EXPORT_INCLUDE_DIR}/${folder}/${lower}_export.h)
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  valtor_warnings(${name})
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  endif()
  valtor_unity(${name} APART ${ARG_APART})
endfunction()

find_package(GTest REQUIRED)

# The test programs' and tools' own code is compiled lighter than the libraries (which keep the
# build type's flags): no test measures time, and -O1 makes the same results. VALTOR_TEST_OPT
# empty keeps the build type's flags for them too.
set(VALTOR_TEST_OPT "-O1" CACHE STRING "Optimisation of the test programs' and tools' own code in optimised builds")
# lld links the many test programs against the large libraries several times faster than ld.
find_program(VALTOR_LLD ld.lld)

function(valtor_light_program target)
  if(VALTOR_TEST_OPT)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${VALTOR_TEST_OPT}>)
  endif()
  if(VALTOR_LLD AND NOT VALTOR_SANITIZE)
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
endfunction()

# One precompiled header of the standard library, Qt and the test framework for all test programs
# of a kind: a program's own headers differ, these do not. Qt's per-folder test paths
# (QT_TESTCASE_*, only for QFINDTESTDATA, which no test uses) are left out of the Qt Test
# programs, as they would keep them from sharing one header.
set(VALTOR_TEST_PCH
  <algorithm> <functional> <map> <memory> <optional> <set> <string> <vector>
  <QString> <QStringList> <QList> <QMap> <QUuid> <QFile> <QDir> <QTemporaryDir>
  <QObject> <QWidget> <QApplication> <QTreeWidget> <QListWidget> <QComboBox> <QPushButton>
  <QLabel> <QSpinBox> <QCheckBox> <QLineEdit>)
if(NOT VALTOR_FUZZ)
file(WRITE ${CMAKE_BINARY_DIR}/valtor_pch_owner.cpp "// Only the owner of the test programs' precompiled header.\n")
foreach(kind gtest qtest)
  add_library(valtor_${kind}_pch OBJECT ${CMAKE_BINARY_DIR}/valtor_pch_owner.cpp)
  target_link_libraries(valtor_${kind}_pch PRIVATE valtor Qt6::Widgets Qt6::PrintSupport)
  valtor_warnings(valtor_${kind}_pch)
  valtor_light_program(valtor_${kind}_pch)
  set_target_properties(valtor_${kind}_pch PROPERTIES AUTOMOC OFF)
endforeach()
target_link_libraries(valtor_gtest_pch PRIVATE GTest::gtest GTest::gmock)
target_precompile_headers(valtor_gtest_pch PRIVATE ${VALTOR_TEST_PCH} <gtest/gtest.h> <gmock/gmock.h>)
target_link_libraries(valtor_qtest_pch PRIVATE Qt6::Test)
target_compile_options(valtor_qtest_pch PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
target_precompile_headers(valtor_qtest_pch PRIVATE ${VALTOR_TEST_PCH} <QTest> <QSignalSpy>)
endif()

# valtor_test_program(target gtest|qtest): the test programs' shared flags and header; a unity
# build like the libraries (each GoogleTest file keeps its own names in a namespace of its own,
# a Qt Test file's helpers have names no other file of its program uses).
function(valtor_test_program target kind)
  valtor_light_program(${target})
  valtor_unity(${target})
  if(kind STREQUAL "qtest")
    target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
  endif()
  target_precompile_headers(${target} REUSE_FROM valtor_${kind}_pch)
endfunction()

# A program started by a test without a user folder of its own writes here, never into the
# real home folder.
set(VALTOR_TEST_USER_DIR ${CMAKE_BINARY_DIR}/test-user)

# The environment of every test program. Under the sanitizers LeakSanitizer checks at exit, and a
# leak or undefined behaviour fails the test (exit code 1 reaches ctest), whatever the caller's
# ASAN_OPTIONS say; what the system's own libraries keep for the process's life is suppressed by
# name.
set(VALTOR_SANITIZER_ENVIRONMENT)
if(VALTOR_SANITIZE)
  set(VALTOR_SANITIZER_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:exitcode=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizer/leaks-in-system-libraries.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
set(VALTOR_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VALTOR_TEST_SOURCE=${PROJECT_SOURCE_DIR};VALTOR_STAGE_DIR=${VALTOR_STAGE_DIR};VALTOR_USER_DIR=${VALTOR_TEST_USER_DIR}"
  ${VALTOR_SANITIZER_ENVIRONMENT})

# valtor_gtest(name SOURCES ... LIBS ...): a GoogleTest program registered with ctest.
function(valtor_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  valtor_warnings(${name})
  valtor_test_program(${name} gtest)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${VALTOR_TEST_ENVIRONMENT}")
endfunction()

# valtor_qtest(name SOURCES ... LIBS ...): a Qt Test program registered with ctest.
function(valtor_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  valtor_warnings(${name})
  valtor_test_program(${name} qtest)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${VALTOR_TEST_ENVIRONMENT}")
endfunction()

# valtor_test_parts(test COMMAND command... PARTS suffix "names" [suffix "names"] ...): a long Qt
# Test program run as several ctest entries side by side, so that a busy machine runs each within
# its time limit. Entry <test>-<suffix> runs the test classes or functions named (blank-separated)
# with the entry's command, and <test> itself keeps all the others: a class added later runs
# there (VALTOR_TEST_PART, read by tests/common/TestRun.h). The parts take the entry's
# environment, time limit and cost.
function(valtor_test_parts test)
  cmake_parse_arguments(ARG "" "" "COMMAND;PARTS" ${ARGN})
  get_test_property(${test} ENVIRONMENT environment)
  get_test_property(${test} TIMEOUT timeout)
  get_test_property(${test} COST cost)
  set(parts ${ARG_PARTS})
  set(taken)
  while(parts)
    list(POP_FRONT parts suffix names)
    string(REGEX REPLACE "[ \t\r\n]+" " " names "${names}")
    set(part ${test}-${suffix})
    add_test(NAME ${part} COMMAND ${ARG_COMMAND})
    set_tests_properties(${part} PROPERTIES ENVIRONMENT "${environment};VALTOR_TEST_PART=${names}")
    if(timeout)
      set_tests_properties(${part} PROPERTIES TIMEOUT ${timeout})
    endif()
    if(cost)
      set_tests_properties(${part} PROPERTIES COST ${cost})
    endif()
    string(APPEND taken " ${names}")
  endwhile()
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "VALTOR_TEST_PART=-${taken}")
endfunction()
