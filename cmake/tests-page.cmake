# The page's own checks: types and unit tests.
add_test(NAME page_check COMMAND npm run check --silent WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/ui)
add_test(NAME page_unit COMMAND npx vitest run --reporter=dot WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/ui)
set_tests_properties(page_check page_unit PROPERTIES TIMEOUT 600)
