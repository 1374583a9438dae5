# The list file reader: a list file is outside bytes.
orva_add_fuzzer(fuzz_search_list orva_search ${CMAKE_CURRENT_LIST_DIR}/search/list_fuzzer.cpp)
