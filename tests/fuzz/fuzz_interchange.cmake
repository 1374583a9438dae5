# The delimited import reader: a text file to import is outside bytes; one target per separator.
orva_add_fuzzer(fuzz_interchange_delimited_tab orva_interchange ${CMAKE_CURRENT_LIST_DIR}/interchange/delimited_fuzzer.cpp)
target_compile_definitions(fuzz_interchange_delimited_tab PRIVATE ORVA_FUZZ_SEPARATOR=9)  # Tab
orva_add_fuzzer(fuzz_interchange_delimited_comma orva_interchange ${CMAKE_CURRENT_LIST_DIR}/interchange/delimited_fuzzer.cpp)
target_compile_definitions(fuzz_interchange_delimited_comma PRIVATE ORVA_FUZZ_SEPARATOR=44)  # the comma
