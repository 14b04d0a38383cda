# The page's browser end-to-end tests: ui/e2e/*.test.mjs in Chromium against a
# loopback static server of ui/dist (built by the `page` target before tests
# run) and fixture configurations.
add_test(NAME page_e2e COMMAND node --test --test-concurrency=1 e2e/ WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/ui)
set_tests_properties(page_e2e PROPERTIES TIMEOUT 900)
