// The program's compiled resources: strings, icons and custom resources such as WAVE sounds,
// found by name or number and handed out as data handles.
#pragma once

#include "winapi_types.h"

namespace starlume {

class ResourceStore {
public:
    int load_string(UINT id, LPSTR buffer, int size) const;
    HRSRC find(LPCSTR name, LPCSTR type) const;
    HGLOBAL load(HRSRC found) const;
    const void* lock(HGLOBAL data) const;
    // The string name of the resource whose bytes start at `data`, or nullptr.
    const char* name_of_data(const void* data) const;
    // The size of the resource whose bytes start at `data`, or 0 when it is none of ours.
    size_t size_of_data(const void* data) const;
};

}  // namespace starlume
