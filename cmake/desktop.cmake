# The desktop executables: quillaron_runtime (release: automation never
# allowed) and, with QUILLARON_AUTOMATION, quillaron_runtime_automation, the
# same sources compiled so that WebKitWebDriver may drive them (tests only).
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1 gtk+-3.0 libsoup-3.0)

if(QUILLARON_DEV_SERVER)
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    message(FATAL_ERROR "QUILLARON_DEV_SERVER is for development builds; a release build always embeds the page")
  endif()
  # The context (in the host library) then names the Vite dev server as the page.
  target_compile_definitions(dravelin_zelk_lib PRIVATE QUILLARON_DEV_SERVER_URL="http://127.0.0.1:5173/")
endif()

# The page files as a generated C++ table, rebuilt whenever the page is.
set(QUILL_PAGE_TABLE ${CMAKE_BINARY_DIR}/generated/embedded_page_files.cpp)
set(QUILL_PAGE_SUMMARY ${CMAKE_BINARY_DIR}/page-files.summary)
add_custom_command(
  OUTPUT ${QUILL_PAGE_TABLE} ${QUILL_PAGE_SUMMARY}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND embed_page ${CMAKE_SOURCE_DIR}/ui/dist ${QUILL_PAGE_TABLE} ${QUILL_PAGE_SUMMARY}
  DEPENDS embed_page ${QUILL_PAGE_STAMP}
  COMMENT "Embedding the page files"
  VERBATIM)
add_library(quillaron_page_table OBJECT ${QUILL_PAGE_TABLE})
target_include_directories(quillaron_page_table PRIVATE ${CMAKE_SOURCE_DIR}/src)
# Large literal arrays: no debug information needed for them.
target_compile_options(quillaron_page_table PRIVATE -g0)

file(GLOB QUILL_GTK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/gtk/*.cpp)

function(quill_desktop_executable name automation)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/src/main/main.cpp ${QUILL_GTK_SOURCES}
                         $<TARGET_OBJECTS:quillaron_page_table>)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(${name} PRIVATE QUILLARON_AUTOMATION_ALLOWED=${automation})
  target_link_libraries(${name} PRIVATE dravelin_zelk_lib PkgConfig::WEBKIT)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

quill_desktop_executable(quillaron_runtime 0)
if(QUILLARON_AUTOMATION)
  quill_desktop_executable(quillaron_runtime_automation 1)
endif()
