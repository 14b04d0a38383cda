# The load generator of bench/bench-backend: plain sockets, no project code.
add_executable(bench_backend_load ${CMAKE_SOURCE_DIR}/bench/backend_load.cpp)
set_target_properties(bench_backend_load PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
