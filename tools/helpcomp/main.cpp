// orva_helpcomp OUTPUT SOURCE...: compiles help source files into one help file
// (see compiler.h). The output is written to a temporary name and renamed, so a failed
// run never leaves a half-written help file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "helpcomp/compiler.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: orva_helpcomp OUTPUT SOURCE...\n";
        return 2;
    }
    std::vector<helpcomp::Source> sources;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << argv[i] << ": cannot open\n";
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        sources.push_back({argv[i], text.str()});
    }
    THelpFile file;
    std::string error;
    if (!helpcomp::Compile(sources, &file, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    const std::string output = argv[1];
    const std::string temp = output + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << file.Serialize();
        out.close();
        if (!out) {
            std::cerr << output << ": cannot write\n";
            std::remove(temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), output.c_str()) != 0) {
        std::cerr << output << ": cannot write\n";
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
