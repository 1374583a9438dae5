# The resource file loader and the terminal input parser read outside bytes.
orva_add_fuzzer(fuzz_framework_resource orva_framework ${CMAKE_CURRENT_LIST_DIR}/framework/resource_fuzzer.cpp)
orva_add_fuzzer(fuzz_framework_input orva_framework ${CMAKE_CURRENT_LIST_DIR}/framework/input_fuzzer.cpp)
