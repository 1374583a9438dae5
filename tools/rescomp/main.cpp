// orva_rescomp SOURCE OUTPUT: compiles a resource text file (see compiler.h).
#include <fstream>
#include <iostream>
#include <sstream>

#include "rescomp/compiler.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orva_rescomp SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const rescomp::Result r = rescomp::Compile(text.str());
    if (!r.ok) {
        std::cerr << argv[1] << ": " << r.error << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << r.bytes;
    out.close();
    if (!out) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
