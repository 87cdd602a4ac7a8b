# Shared settings for Valtor's targets.

function(valtor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# valtor_library(name DIR dir [LIBS ...]): a shared library made of every source below dir.
function(valtor_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS;PCH" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c ${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} SHARED ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  valtor_warnings(${name})
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  endif()
endfunction()

find_package(GTest REQUIRED)

# A program started by a test without a user folder of its own writes here, never into the
# real home folder.
set(VALTOR_TEST_USER_DIR ${CMAKE_BINARY_DIR}/test-user)

# valtor_gtest(name SOURCES ... LIBS ...): a GoogleTest program registered with ctest.
function(valtor_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  valtor_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VALTOR_TEST_SOURCE=${PROJECT_SOURCE_DIR};VALTOR_STAGE_DIR=${VALTOR_STAGE_DIR};VALTOR_USER_DIR=${VALTOR_TEST_USER_DIR}")
endfunction()

# valtor_qtest(name SOURCES ... LIBS ...): a Qt Test program registered with ctest.
function(valtor_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  valtor_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VALTOR_TEST_SOURCE=${PROJECT_SOURCE_DIR};VALTOR_STAGE_DIR=${VALTOR_STAGE_DIR};VALTOR_USER_DIR=${VALTOR_TEST_USER_DIR}")
endfunction()
