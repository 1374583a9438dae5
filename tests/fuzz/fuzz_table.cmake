orva_add_fuzzer(fuzz_table orva_table ${CMAKE_CURRENT_LIST_DIR}/table/fuzz_table.cpp)
