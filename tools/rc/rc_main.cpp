// starlume-rc INPUT.rc OUTPUT.cpp: compiles a resource script into the C++ tables of
// runtime/resource_table.h. On any fault it prints one "file:line: reason" line and exits 1.
#include <exception>
#include <filesystem>
#include <iostream>

#include "rc_output.h"
#include "rc_parser.h"

int main(int argc, char** argv) {
    using namespace starlume::rc;
    if (argc != 3) {
        std::cerr << "usage: starlume-rc INPUT.rc OUTPUT.cpp\n";
        return 1;
    }
    try {
        const std::filesystem::path input = argv[1];
        WriteIfChanged(argv[2], GenerateCpp(CompileScript(input), input.filename().string()));
        return 0;
    } catch (const ScriptError& error) {
        std::cerr << error.what() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "starlume-rc: " << error.what() << "\n";
    }
    return 1;
}
