# The page: ui/ built by Vite into ui/dist whenever a file under ui/ changes.
set(QUILL_UI_DIR ${CMAKE_SOURCE_DIR}/ui)
set(QUILL_PAGE_STAMP ${CMAKE_BINARY_DIR}/page-build.stamp)
file(GLOB_RECURSE QUILL_UI_SOURCES CONFIGURE_DEPENDS
  ${QUILL_UI_DIR}/index/* ${QUILL_UI_DIR}/client/* ${QUILL_UI_DIR}/screen/*
  ${QUILL_UI_DIR}/shell/* ${QUILL_UI_DIR}/widgets/* ${QUILL_UI_DIR}/pack/*
  ${QUILL_UI_DIR}/public/*)
list(FILTER QUILL_UI_SOURCES EXCLUDE REGEX "\\.test\\.ts$")
add_custom_command(
  OUTPUT ${QUILL_PAGE_STAMP}
  COMMAND npm run build --silent
  COMMAND ${CMAKE_COMMAND} -E touch ${QUILL_PAGE_STAMP}
  WORKING_DIRECTORY ${QUILL_UI_DIR}
  DEPENDS ${QUILL_UI_SOURCES} ${QUILL_UI_DIR}/index.html ${QUILL_UI_DIR}/vite.config.ts
          ${QUILL_UI_DIR}/package.json ${QUILL_UI_DIR}/package-lock.json
  COMMENT "Building the page (ui/dist)"
  VERBATIM)
add_custom_target(page ALL DEPENDS ${QUILL_PAGE_STAMP})
