# Arbitrary bytes as the index of a small valid table: open, FIND, full walk, Append, Replace.
orva_add_fuzzer(fuzz_index orva_index ${CMAKE_CURRENT_LIST_DIR}/index/fuzz_index.cpp)
