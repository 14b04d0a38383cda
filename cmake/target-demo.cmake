# The demo application: the runtime with examples/demo/app.config.json packed
# onto it, opened by `make run`.
set(QUILL_DEMO_CONFIG ${CMAKE_SOURCE_DIR}/examples/demo/app.config.json)
set(QUILL_PACK_APP ${CMAKE_SOURCE_DIR}/tools/pack-app)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/demo_app
  COMMAND ${QUILL_PACK_APP} --runtime $<TARGET_FILE:quillaron_runtime>
          --config ${QUILL_DEMO_CONFIG} --out ${CMAKE_BINARY_DIR}/demo_app
  DEPENDS quillaron_runtime ${QUILL_DEMO_CONFIG} ${QUILL_PACK_APP}
  COMMENT "Packing the demo application (demo_app)"
  VERBATIM)
add_custom_target(demo ALL DEPENDS ${CMAKE_BINARY_DIR}/demo_app)
