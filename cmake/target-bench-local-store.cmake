# The to-do store benchmark, run by bench/bench-local-store.
add_executable(bench_local_store bench/local_store_bench.cpp)
target_link_libraries(bench_local_store PRIVATE dravelin_zelk_lib)
set_target_properties(bench_local_store PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
