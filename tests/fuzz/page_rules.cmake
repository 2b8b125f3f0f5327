# The rules files beside a setup's wizard pages.
zev_fuzz_target(page_rules_fuzz page_rules_fuzz.cpp LIBS zev_wizard)
zev_fuzz_smoke(page_rules page_rules_fuzz page_rules 20000 2048)
