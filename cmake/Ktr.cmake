set(KTR_WARNINGS -Wall -Wextra -Werror)
# GCC 12 reports -Wrestrict false positives inside std::string at -O3
# (GCC bug 105329); keep them visible but not fatal.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND KTR_WARNINGS -Wno-error=restrict)
endif()

# ktr_core_library(name dir [DEPS ...]): a static library of the .cpp files
# directly inside dir (sub-folders such as ui/, qt/, hid/ hold Qt code and are
# built elsewhere).
function(ktr_core_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_compile_options(${name} PRIVATE ${KTR_WARNINGS})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# ktr_test_program(target): compile options of a test program. In the
# optimised build the test code itself takes -O1 and line tables only (-g1):
# failures and backtraces still name file and line, the code under test keeps
# its full optimisation in the libraries, and the window tests compile in half
# the time.
function(ktr_test_program target)
  target_compile_options(${target} PRIVATE ${KTR_WARNINGS} $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
endfunction()

# ktr_test_suite(sub): tests/<sub>/*_test.cpp -> <sub>_tests, linked with
# ktr_<sub> and the shared test helpers.
function(ktr_test_suite sub)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${sub}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${sub}_tests ${srcs})
  ktr_test_program(${sub}_tests)
  target_include_directories(${sub}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${sub}_tests PRIVATE ktr_${sub} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${sub}_tests PRIVATE KTR_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data" KTR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(${sub}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${sub}_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()
