# The text work of the string commands: Parse String, Replace String, Extract Path, the ANSI
# letter case and the long path form.
zev_fuzz_target(string_commands_fuzz string_commands_fuzz.cpp LIBS zev_commands)
zev_fuzz_smoke(string_commands string_commands_fuzz string_commands 20000 512)
