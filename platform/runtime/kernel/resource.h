// The program's resources: the resource file that windres compiles from resources/scrncore.rc,
// built into the program, read once by resource_table.h and served by the Windows calls:
// strings, icons, dialog templates and custom resources such as WAVE sounds, found by name or
// number (names and named types compared without regard to case) and handed out as data handles.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/kernel/resource_table.h"
#include "runtime/winapi_types.h"

namespace starlume {

// The bytes of the program's resource file, as the build wrote them in.
std::span<const uint8_t> ProgramResourceFile();

class ResourceStore {
public:
    // Reads `file`, which must outlive the store; throws std::runtime_error when it is rejected.
    explicit ResourceStore(std::span<const uint8_t> file = ProgramResourceFile());

    const resources::ResourceFile& file() const { return file_; }

    // LoadString: at most size - 1 bytes and a terminating zero; the number of bytes copied.
    int load_string(UINT id, LPSTR buffer, int size) const;
    // FindResource: names and types as numbers (MAKEINTRESOURCE or "#N") or texts.
    HRSRC find(LPCSTR name, LPCSTR type) const;
    HGLOBAL load(HRSRC found) const;
    const void* lock(HGLOBAL data) const;
    // LoadIcon of the program's icon groups: the handle carries the group's number; a group
    // known by a text name has none to give.
    HICON load_icon(LPCSTR name) const;
    // The template of a dialog resource, or nullptr.
    const resources::DialogTemplate* dialog(LPCSTR name) const;

    // The string name of the resource whose bytes start at `data`, or nullptr.
    const char* name_of_data(const void* data) const;
    // The size of the resource whose bytes start at `data`, or 0 when it is none of ours.
    size_t size_of_data(const void* data) const;

private:
    const resources::ResourceEntry* entry_of_data(const void* data) const;

    resources::ResourceFile file_;
};

}  // namespace starlume
