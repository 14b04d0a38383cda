# The service proxy benchmark, run by bench/bench-services. It borrows the
# tests' loopback server so both sides of the comparison talk to the same one.
add_executable(bench_services bench/services_bench.cpp tests/support/test_support.cpp)
target_include_directories(bench_services PRIVATE ${CMAKE_SOURCE_DIR}/tests)
# The plain client it measures against is libcurl itself, linked here.
target_link_libraries(bench_services PRIVATE dravelin_zelk_lib PkgConfig::CURL)
target_compile_definitions(bench_services PRIVATE
  QUILL_BUILD_DIR="${CMAKE_BINARY_DIR}" QUILL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(bench_services PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
