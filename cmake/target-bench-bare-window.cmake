# The bare WebKitGTK window that bench/bench-desktop measures the runtime
# against: same toolkit and window size, nothing of the runtime. Benchmark only.
if(TARGET PkgConfig::WEBKIT)
  add_executable(bench_bare_window EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/bare_window.cpp)
  target_link_libraries(bench_bare_window PRIVATE PkgConfig::WEBKIT)
  set_target_properties(bench_bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
