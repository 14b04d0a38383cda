# The configuration benchmark, run by bench/bench-config (`make bench`).
add_executable(bench_config ${CMAKE_SOURCE_DIR}/bench/bench_config.cpp)
target_link_libraries(bench_config PRIVATE dravelin_zelk_lib)
set_target_properties(bench_config PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
