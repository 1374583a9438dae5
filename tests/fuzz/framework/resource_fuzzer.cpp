// Any bytes as a resource file: loading refuses or accepts, and every resource of an
// accepted file loads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(kResourceMagic);
    bytes.append(reinterpret_cast<const char*>(data), size);
    const auto file = TResourceFile::FromBytes(bytes);
    if (!file) return 0;
    for (const std::string& name : file->Names()) {
        (void)file->LoadMenu(name);
        (void)file->LoadStatusLine(name);
        (void)file->LoadStringList(name);
    }
    return 0;
}
