// A script's tokens with the preprocessor applied: `#include "file"` reads the file in place
// (relative to the including file's folder), `#define NAME value` and `#undef NAME` keep the
// symbols, and other directives (#pragma, #ifndef include guards...) are skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rc_lexer.h"

namespace starlume::rc {

struct Define {
    std::vector<Token> body;
    std::optional<uint32_t> value;  // set when the body is a number, optionally in parentheses
    Location where;
};

using Defines = std::map<std::string, Define>;

// The bytes of a regular file; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// The folder that file names written in the file of `where` are relative to.
std::filesystem::path FolderOf(const Location& where);

class TokenStream {
public:
    // Throws ScriptError when the script cannot be read.
    explicit TokenStream(const std::filesystem::path& script);

    Token next();
    const Token& peek();
    const Defines& defines() const { return defines_; }

private:
    struct OpenFile {
        std::filesystem::path identity;  // canonical, to refuse an #include of a file being read
        Lexer lexer;
    };

    Token read();
    void open(const std::filesystem::path& path, const Location& from);
    void directive();
    void include(const Token& directive);
    void define();
    void undefine(const Token& directive);
    void expect_end_of_line(const Token& directive);
    void skip_line();
    Lexer& lexer() { return files_.back().lexer; }

    std::vector<OpenFile> files_;  // innermost #include last
    std::optional<Token> peeked_;
    Defines defines_;
};

}  // namespace starlume::rc
