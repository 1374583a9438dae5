// The help file loader reads the help file beside the program: outside bytes. A file
// that loads must write back to the same bytes, and laying out each of its topics in the
// help viewer must stay inside its texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/help_file.h"
#include "framework/help_window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto file = THelpFile::Load(bytes, &error);
    if (!file) return 0;
    if (file->Serialize() != bytes) std::abort();
    THelpViewer viewer(TRect(0, 0, 48, 16), nullptr, nullptr, *file);
    for (const THelpTopic& t : file->topics) {
        for (std::uint16_t c : t.contexts) {
            if (file->Topic(c) != &t) std::abort();
            viewer.ShowTopic(c);
        }
    }
    return 0;
}
