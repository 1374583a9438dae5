# A plant table through the program's open path, then writes; and fuzzed bytes as the
# index of a real table whose record count matches the index header.
orva_add_fuzzer(fuzz_data_file orva_store ${CMAKE_CURRENT_LIST_DIR}/data_file/fuzz_data_file.cpp)
orva_add_fuzzer(fuzz_sized_index orva_store ${CMAKE_CURRENT_LIST_DIR}/data_file/fuzz_sized_index.cpp)
