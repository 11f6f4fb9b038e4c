// The C++ source that starlume-rc writes: the tables that runtime/resource_table.h declares, and
// the writing of it, which leaves an unchanged file untouched so that builds stay incremental.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "rc_parser.h"

namespace starlume::rc {

// A C++ string literal, quotes included, spelling `bytes`: printable ASCII as it is, every other
// byte (and '?', so that no trigraph can form) as a three-digit octal escape, which a following
// digit cannot extend.
std::string CppStringLiteral(std::string_view bytes);

// The C++ source defining the tables for `script`; `source_name` is named in its first comment.
std::string GenerateCpp(const CompiledScript& script, std::string_view source_name);

// Replaces `path` with `content` (creating its folder; see ReplacementFile), unless the file
// already holds exactly `content`. True when it wrote; ScriptError when it cannot.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& content);

}  // namespace starlume::rc
