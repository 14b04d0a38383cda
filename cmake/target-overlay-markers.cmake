# Every program linked with the host library carries the overlay marker pair
# in its data, even one that never reads an overlay itself: an executable with
# nothing appended must answer the empty overlay.
target_link_options(dravelin_zelk_lib INTERFACE "LINKER:--undefined=quillaron_overlay_marker_pair")
