# The demo script is outside input: the script reader and its line parser.
orva_add_fuzzer(fuzz_demo_script orva_demo ${CMAKE_CURRENT_LIST_DIR}/demo/script_fuzzer.cpp)
