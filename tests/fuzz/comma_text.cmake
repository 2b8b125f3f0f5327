# Comma texts: rules kept with a page, property stores and component lists.
zev_fuzz_target(comma_text_fuzz comma_text_fuzz.cpp LIBS zev_core)
zev_fuzz_smoke(comma_text comma_text_fuzz comma_text 20000 1024)
