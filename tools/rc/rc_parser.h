// The resource compiler's front end: a resource script compiled into the tables our runtime
// serves. Compiled now: STRINGTABLE blocks, and one-line resources that take a file's bytes
// (`name ICON "file"`, `name WAVE "file"`, `name "TYPE" "file"`). LANGUAGE statements and
// DIALOG, DIALOGEX and VERSIONINFO blocks are skipped whole until they are compiled too.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "rc_lexer.h"

namespace starlume::rc {

struct StringEntry {
    unsigned id;
    std::string text;  // bytes, escapes decoded; may hold '\0'
};

struct BinaryEntry {
    std::string type;  // "ICON", a custom type upper-cased, or "#N" for a numbered type
    std::string name;  // upper-cased; empty when the resource is known by `id`
    unsigned id = 0;
    std::string data;  // the file's bytes
};

struct CompiledScript {
    std::vector<StringEntry> strings;   // sorted by id
    std::vector<BinaryEntry> binaries;  // in script order
};

// Reads `script` and the files it names (relative to the folder of the file naming them).
// Throws ScriptError at the first fault.
CompiledScript CompileScript(const std::filesystem::path& script);

}  // namespace starlume::rc
