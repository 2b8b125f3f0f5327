# The bitmap decoder pages draw pictures with (native builds only, like the drawing itself).
zev_fuzz_target(bitmap_decoder_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/bitmap_decoder_fuzz.cpp LIBS zev_render)
zev_fuzz_smoke(bitmap_decoder bitmap_decoder_fuzz bitmap 20000 2048)
