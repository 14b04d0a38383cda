# Desktop end-to-end tests: every tests/e2e/desktop/*.test.mjs drives the
# automation build through WebKitWebDriver under a private X server
# (tests/e2e/desktop/xvfb-node). Each file is one CTest test; the driver and
# the test servers take ports chosen by the system, so they run in parallel.
if(QUILLARON_AUTOMATION)
  file(GLOB QUILL_DESKTOP_E2E CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/desktop/*.test.mjs)
  foreach(file ${QUILL_DESKTOP_E2E})
    get_filename_component(name ${file} NAME)
    string(REGEX REPLACE "\\.test\\.mjs$" "" name ${name})
    add_test(NAME desktop_e2e_${name}
             COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/desktop/xvfb-node --test ${file}
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(desktop_e2e_${name} PROPERTIES
      ENVIRONMENT "QUILL_BUILD_DIR=${CMAKE_BINARY_DIR}"
      # Several of them build a test page first; a loaded machine doubles that.
      TIMEOUT 600)
  endforeach()
endif()
