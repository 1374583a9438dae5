// orva_rescomp SOURCE OUTPUT: compiles a resource text file (see compiler.h). The output is
// written to a temporary name and renamed, so a failed run never leaves a half-written file.
#include <iostream>
#include <string>

#include "platform/file.h"
#include "rescomp/compiler.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orva_rescomp SOURCE OUTPUT\n";
        return 2;
    }
    std::string text;
    if (platform::ReadWholeFile(argv[1], &text)) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    const rescomp::Result r = rescomp::Compile(text);
    if (!r.ok) {
        std::cerr << argv[1] << ": " << r.error << "\n";
        return 1;
    }
    const std::string output = argv[2];
    if (platform::WriteWholeFile(output, r.bytes, output + ".tmp")) {
        std::cerr << output << ": cannot write\n";
        return 1;
    }
    return 0;
}
