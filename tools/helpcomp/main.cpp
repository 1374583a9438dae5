// orva_helpcomp OUTPUT SOURCE...: compiles help source files into one help file
// (see compiler.h). The output is written to a temporary name and renamed, so a failed
// run never leaves a half-written help file.
#include <iostream>

#include "helpcomp/compiler.h"
#include "platform/file.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: orva_helpcomp OUTPUT SOURCE...\n";
        return 2;
    }
    std::vector<helpcomp::Source> sources;
    for (int i = 2; i < argc; ++i) {
        std::string text;
        if (platform::ReadWholeFile(argv[i], &text)) {
            std::cerr << argv[i] << ": cannot read\n";
            return 1;
        }
        sources.push_back({argv[i], std::move(text)});
    }
    THelpFile file;
    std::string error;
    if (!helpcomp::Compile(sources, &file, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    const std::string output = argv[1];
    if (platform::WriteWholeFile(output, file.Serialize(), output + ".tmp")) {
        std::cerr << output << ": cannot write\n";
        return 1;
    }
    return 0;
}
