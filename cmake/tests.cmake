# Every folder under tests/host is one GoogleTest suite, built as test_<folder>.
# A folder may hold suite.cmake to set properties on its test (for example a
# RESOURCE_LOCK when it needs a fixed port).
find_package(GTest REQUIRED)

add_executable(quillaron_hostcmd tests/tools/hostcmd.cpp)
target_link_libraries(quillaron_hostcmd PRIVATE dravelin_zelk_lib)
set_target_properties(quillaron_hostcmd PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

file(GLOB QUILL_SUITES LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/host/*)
foreach(dir ${QUILL_SUITES})
  if(NOT IS_DIRECTORY ${dir})
    continue()
  endif()
  get_filename_component(suite ${dir} NAME)
  file(GLOB suite_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT suite_sources)
    continue()
  endif()
  set(target test_${suite})
  add_executable(${target} ${suite_sources} ${CMAKE_SOURCE_DIR}/tests/support/test_support.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE dravelin_zelk_lib GTest::gtest GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    QUILL_BUILD_DIR="${CMAKE_BINARY_DIR}" QUILL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(${target} quillaron_hostcmd quillaron_runtime)
  add_test(NAME host_${suite} COMMAND ${target})
  set_tests_properties(host_${suite} PROPERTIES TIMEOUT 300)
  if(EXISTS ${dir}/suite.cmake)
    include(${dir}/suite.cmake)
  endif()
endforeach()

# Further suites (page checks, browser and desktop end-to-end tests) each live
# in a file of their own.
file(GLOB QUILL_TEST_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/tests-*.cmake)
foreach(file ${QUILL_TEST_FILES})
  include(${file})
endforeach()
