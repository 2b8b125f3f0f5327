# Variable expansion and the expression language (with the calculator on the side).
zev_fuzz_target(expression_fuzz expression_fuzz.cpp LIBS zev_engine)
zev_fuzz_smoke(expression expression_fuzz expression 20000 512)
