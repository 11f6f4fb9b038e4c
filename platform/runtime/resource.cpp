/*
 * Looks up compiled resources by scanning the static tables in order, the first match winning. A
 * caller goes from find to load to lock: find turns a type and name into a handle, load checks
 * that handle and passes it on unchanged, and lock exchanges it for the address of the bytes.
 * Nothing is allocated or copied on that path. The Windows-style functions at the end forward to
 * the store of the current runtime, so one must exist, and ignore their module argument.
 */
#include "resource.h"

#include <cstring>
#include <strings.h>

#include "resource_table.h"
#include "runtime.h"
#include "winapi.h"

namespace starlume {

namespace {

using resources::BinaryResource;

// Resource handles are 1 + the index into the binary table; FindResource and LoadResource give the same value.
const BinaryResource* FromHandle(const void* handle) {
    auto value = reinterpret_cast<uintptr_t>(handle);
    // Zero is the null handle, so indexes are shifted by one: with 5 entries, handles 1 to 5 map
    // to indexes 0 to 4, and 0 or 6 gives nullptr.
    if (value == 0 || value > resources::kBinaryCount) return nullptr;
    return &resources::kBinaries[value - 1];
}

bool SameType(const BinaryResource& r, LPCSTR type) {
    if (IS_INTRESOURCE(type)) {
        // RT_ICON is the one numeric type that can match, through its spelling in the table; any
        // other numeric type finds nothing.
        if (type == RT_ICON) return std::strcmp(r.type, "ICON") == 0;
        return false;
    }
    return strcasecmp(r.type, type) == 0;
}

// A number matches only entries without a name. It may come as an integer in the pointer or as
// decimal text, so "#12" finds id 12.
bool SameName(const BinaryResource& r, LPCSTR name) {
    if (IS_INTRESOURCE(name)) return !r.name && r.id == reinterpret_cast<uintptr_t>(name);
    if (name[0] == '#') return !r.name && r.id == static_cast<unsigned>(std::strtoul(name + 1, nullptr, 10));
    return r.name && strcasecmp(r.name, name) == 0;
}

}  // namespace

int ResourceStore::load_string(UINT id, LPSTR buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    for (size_t i = 0; i < resources::kStringCount; ++i) {
        if (resources::kStrings[i].id != id) continue;
        // Room is kept for the terminator: with size 5, a text of 7 characters is cut to 4 and 4
        // is returned.
        size_t length = std::min(std::strlen(resources::kStrings[i].text), static_cast<size_t>(size - 1));
        std::memcpy(buffer, resources::kStrings[i].text, length);
        buffer[length] = '\0';
        return static_cast<int>(length);
    }
    return 0;
}

HRSRC ResourceStore::find(LPCSTR name, LPCSTR type) const {
    if (!name || !type) return nullptr;
    for (size_t i = 0; i < resources::kBinaryCount; ++i)
        if (SameType(resources::kBinaries[i], type) && SameName(resources::kBinaries[i], name))
            return reinterpret_cast<HRSRC>(i + 1);
    return nullptr;
}

HGLOBAL ResourceStore::load(HRSRC found) const { return FromHandle(found) ? static_cast<HGLOBAL>(found) : nullptr; }

const void* ResourceStore::lock(HGLOBAL data) const {
    const BinaryResource* r = FromHandle(data);
    return r ? r->data : nullptr;
}

// Only the exact start address matches; a pointer further into the bytes gives nullptr, as does a
// resource that has just a number.
const char* ResourceStore::name_of_data(const void* data) const {
    for (size_t i = 0; i < resources::kBinaryCount; ++i)
        if (resources::kBinaries[i].data == data) return resources::kBinaries[i].name;
    return nullptr;
}

size_t ResourceStore::size_of_data(const void* data) const {
    for (size_t i = 0; i < resources::kBinaryCount; ++i)
        if (resources::kBinaries[i].data == data) return resources::kBinaries[i].size;
    return 0;
}

}  // namespace starlume

using starlume::Runtime;

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
    return Runtime::current().resources().load_string(id, buffer, size);
}

HRSRC FindResource(HMODULE, LPCSTR name, LPCSTR type) { return Runtime::current().resources().find(name, type); }
HGLOBAL LoadResource(HMODULE, HRSRC found) { return Runtime::current().resources().load(found); }
LPVOID LockResource(HGLOBAL data) { return const_cast<void*>(Runtime::current().resources().lock(data)); }
// Resources stay mapped with the program, so unlocking and freeing them have nothing to give back.
BOOL GlobalUnlock(HGLOBAL) { return FALSE; }
BOOL FreeResource(HGLOBAL) { return FALSE; }

// The size is found again from the data address. A handle out of range becomes null in load and
// stays null through lock.
DWORD SizeofResource(HMODULE, HRSRC found) {
    auto& store = Runtime::current().resources();
    return static_cast<DWORD>(store.size_of_data(store.lock(store.load(found))));
}
