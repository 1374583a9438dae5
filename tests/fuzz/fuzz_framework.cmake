# The resource file loader and the terminal input parser read outside bytes.
orva_add_fuzzer(fuzz_framework_resource orva_framework ${CMAKE_CURRENT_LIST_DIR}/framework/resource_fuzzer.cpp)
orva_add_fuzzer(fuzz_framework_input orva_drivers ${CMAKE_CURRENT_LIST_DIR}/framework/input_fuzzer.cpp)
# The history block loader (history files) and the help file loader.
orva_add_fuzzer(fuzz_framework_history orva_framework ${CMAKE_CURRENT_LIST_DIR}/framework/history_fuzzer.cpp)
orva_add_fuzzer(fuzz_framework_help orva_framework ${CMAKE_CURRENT_LIST_DIR}/framework/help_fuzzer.cpp)
