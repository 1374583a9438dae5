// Any bytes as a demo script: the reader ends, every line has at most 255 characters,
// and every line parses to a command or a comment.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo/script_file.h"
#include "demo/script_syntax.h"
#include "fuzz/scratch_file.h"

namespace {

const std::string& ScratchPath() {
    static const fuzzing::ScratchFile scratch("script");
    return scratch.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(ScratchPath().c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    demo::TScriptFile script;
    if (!script.Init(ScratchPath())) std::abort();
    std::size_t lines = 0;
    while (!script.AtEnd()) {
        const std::string line = script.ReadLine();
        if (line.size() > demo::kMaxLineLength) std::abort();
        const demo::ScriptLine parsed = demo::ParseScriptLine(line);
        if (parsed.kind == demo::LineKind::Key && parsed.key.what != evKeyDown && parsed.key.what != evNothing) {
            std::abort();
        }
        if (++lines > size + 1) std::abort();  // every line takes at least one byte
    }
    return 0;
}
