# The page-file embedder: turns ui/dist into the generated table of page files
# (cmake/desktop.cmake runs it). Its core is a library so the host tests can
# check the index, the compression and the script hashes directly.
add_library(quillaron_embed_core STATIC ${CMAKE_CURRENT_SOURCE_DIR}/embed_page/page_index.cpp)
target_include_directories(quillaron_embed_core PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/embed_page)
target_link_libraries(quillaron_embed_core PUBLIC PkgConfig::BROTLI PkgConfig::CRYPTO)

add_executable(embed_page ${CMAKE_CURRENT_SOURCE_DIR}/embed_page/main.cpp)
target_link_libraries(embed_page PRIVATE quillaron_embed_core)
