# The runtime's page scheme against a plain scheme handler serving the same
# bytes (bench/bench-desktop). Benchmark only.
if(TARGET PkgConfig::WEBKIT AND TARGET quillaron_page_table)
  add_executable(bench_page_serving EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/page_serving.cpp
                 ${CMAKE_SOURCE_DIR}/src/platform/gtk/page_scheme.cpp $<TARGET_OBJECTS:quillaron_page_table>)
  target_include_directories(bench_page_serving PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(bench_page_serving PRIVATE dravelin_zelk_lib PkgConfig::WEBKIT)
  set_target_properties(bench_page_serving PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
