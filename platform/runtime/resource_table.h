// The program's resources as tools/rc compiles them from resources/scrncore.rc: the string table
// and the binary resources (icons, custom types such as WAVE), looked up by the resource module.
#pragma once

#include <cstddef>

namespace starlume::resources {

struct StringResource {
    unsigned id;
    const char* text;
};

struct BinaryResource {
    const char* type;  // "WAVE", "ICON", ...; numeric types spelled as "#3"
    const char* name;  // the name, upper-cased; nullptr when the resource has a number
    unsigned id;       // the number when name is nullptr
    const unsigned char* data;
    size_t size;
};

extern const StringResource kStrings[];
extern const size_t kStringCount;
extern const BinaryResource kBinaries[];
extern const size_t kBinaryCount;

}  // namespace starlume::resources
