# cmake -DINPUT=X.res -DOUTPUT=X.cpp -P embed_resources.cmake: the resource file's bytes as the
# definition of starlume::ProgramResourceFile() (platform/runtime/kernel/resource.h).
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 line)  # CMake's expressions have no {16}
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT} "// Written by the build from ${INPUT}.
#include \"runtime/kernel/resource.h\"

namespace {
alignas(4) const uint8_t kBytes[] = {
    ${bytes}
};
}  // namespace

std::span<const uint8_t> starlume::ProgramResourceFile() { return kBytes; }
")
