/*
 * Serves strings, icons, dialog templates and raw data out of a resource file that is parsed once,
 * when the store is built. Lookups then only read the parsed tables. A caller finds an entry by
 * type and name, loads the handle it gets and locks that for a pointer to the bytes; size and name
 * are looked up from that pointer. The free functions at the end ignore their module argument and
 * pass the call to the store of the current Runtime.
 */
#include "resource.h"

#include <stdexcept>

#include "runtime/kernel/strings.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

using resources::NumberOrText;
using resources::ResourceEntry;

// "#N" with N a decimal 16-bit number names resource N.
std::optional<uint16_t> PoundNumber(LPCSTR text) {
    if (text[0] != '#' || !text[1]) return std::nullopt;
    unsigned value = 0;
    for (const char* p = text + 1; *p; ++p) {
        // Any other character makes the whole text a plain name: "#12" gives 12, while "#12a" and
        // a lone "#" are compared as text.
        if (*p < '0' || *p > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(*p - '0');
        // Tested after each digit, so a long run of digits cannot wrap round to a valid number.
        if (value > 0xFFFF) return std::nullopt;
    }
    return static_cast<uint16_t>(value);
}

// A type or name as the Windows calls give it: MAKEINTRESOURCE(N), "#N", or a text.
bool Matches(const NumberOrText& id, LPCSTR wanted) {
    std::optional<uint16_t> number;
    if (IS_INTRESOURCE(wanted))
        number = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(wanted));
    else
        number = PoundNumber(wanted);
    // A wanted number is compared with numbered entries alone, so "#5" does not find an entry
    // whose text name is "#5".
    if (number) return id.numbered && id.number == *number;
    return !id.numbered && EqualIgnoringAsciiCase(id.text, wanted);
}

}  // namespace

ResourceStore::ResourceStore(std::span<const uint8_t> file) {
    std::optional<resources::ResourceFile> parsed = resources::ParseResourceFile(file);
    if (!parsed) throw std::runtime_error("the resource file cannot be read");
    file_ = std::move(*parsed);
}

int ResourceStore::load_string(UINT id, LPSTR buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    // Without this the cast below would drop the high bits, and id 0x10001 would fetch string 1.
    if (id > 0xFFFF) return 0;
    const auto found = file_.strings.find(static_cast<uint16_t>(id));
    if (found == file_.strings.end()) return 0;
    return static_cast<int>(CopyToBuffer(found->second, buffer, static_cast<size_t>(size)));
}

// Resource handles are 1 + the index of the entry; FindResource and LoadResource give the same value.
HRSRC ResourceStore::find(LPCSTR name, LPCSTR type) const {
    // MAKEINTRESOURCE(0) is a null pointer too, so number 0 can be asked for only as "#0".
    if (!name || !type) return nullptr;
    for (size_t i = 0; i < file_.entries.size(); ++i)
        if (Matches(file_.entries[i].type, type) && Matches(file_.entries[i].name, name))
            return reinterpret_cast<HRSRC>(i + 1);
    return nullptr;
}

HGLOBAL ResourceStore::load(HRSRC found) const {
    const auto index = reinterpret_cast<uintptr_t>(found);
    return index >= 1 && index <= file_.entries.size() ? static_cast<HGLOBAL>(found) : nullptr;
}

const void* ResourceStore::lock(HGLOBAL data) const {
    // The range check in load() comes first, as the handle is used as an index below: handle 1 is
    // entry 0.
    if (!load(static_cast<HRSRC>(data))) return nullptr;
    return file_.entries[reinterpret_cast<uintptr_t>(data) - 1].data.data();
}

HICON ResourceStore::load_icon(LPCSTR name) const {
    if (!name || !IS_INTRESOURCE(name) || !find(name, MAKEINTRESOURCE(resources::kTypeGroupIcon))) return nullptr;
    // The handle is the group's number, not an entry index plus 1: group 7 gives 7 wherever it
    // stands in the file.
    return reinterpret_cast<HICON>(const_cast<char*>(name));
}

const resources::DialogTemplate* ResourceStore::dialog(LPCSTR name) const {
    const auto handle = reinterpret_cast<uintptr_t>(find(name, MAKEINTRESOURCE(resources::kTypeDialog)));
    if (!handle) return nullptr;
    const auto found = file_.dialogs.find(handle - 1);
    return found == file_.dialogs.end() ? nullptr : &found->second;
}

const ResourceEntry* ResourceStore::entry_of_data(const void* data) const {
    // Only the exact start of an entry's data matches, and an entry without data is not found.
    for (const ResourceEntry& entry : file_.entries)
        if (!entry.data.empty() && entry.data.data() == data) return &entry;
    return nullptr;
}

const char* ResourceStore::name_of_data(const void* data) const {
    const ResourceEntry* entry = entry_of_data(data);
    return entry && !entry->name.numbered ? entry->name.text.c_str() : nullptr;
}

size_t ResourceStore::size_of_data(const void* data) const {
    const ResourceEntry* entry = entry_of_data(data);
    return entry ? entry->data.size() : 0;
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

DWORD SizeofResource(HMODULE, HRSRC found) {
    auto& store = Runtime::current().resources();
    // A bad handle becomes null in load() and stays null through lock(), so the size is 0.
    return static_cast<DWORD>(store.size_of_data(store.lock(store.load(found))));
}

