# The embedder's core (perfect hash, Brotli, script hashes) is tested here too.
target_link_libraries(test_desktop PRIVATE quillaron_embed_core)
