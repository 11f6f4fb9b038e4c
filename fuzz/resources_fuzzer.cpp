// The reader of the program's binary resource file: any bytes as a resource file. The reader
// either takes the whole file (its strings, dialog templates and icon groups all readable) or
// rejects it; reading past the bytes given, or any other fault, is a fault.
#include <cstdint>
#include <span>

#include "runtime/kernel/resource_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)starlume::resources::ParseResourceFile(std::span<const uint8_t>(data, size));
    return 0;
}
