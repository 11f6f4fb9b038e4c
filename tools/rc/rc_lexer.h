// Tokens of a resource script: words, numbers, quoted strings (escapes decoded) and single
// punctuation characters, with `//` and `/* */` comments skipped. A `#` that starts a line opens a
// preprocessor directive, which runs to the end of its line.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace starlume::rc {

struct Location {
    std::string file;
    int line = 0;  // 0 when the problem is with the file as a whole
};

// Any fault in a script, reported as "file:line: reason".
class ScriptError : public std::runtime_error {
public:
    ScriptError(Location where, const std::string& reason);
    const Location& where() const { return where_; }
    const std::string& reason() const { return reason_; }

private:
    Location where_;
    std::string reason_;
};

enum class TokenKind {
    Word,       // identifier or keyword
    Number,     // decimal or 0x hex
    String,     // text holds the decoded bytes
    Punct,      // one character such as , { } ( ) |
    Hash,       // '#' first on its line: a directive follows
    EndOfLine,  // end of a directive's line
    End,        // end of the file
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    uint32_t number = 0;  // the value of a Number
    Location where;
};

// How a token reads in an error message: 'NAME', number 5, string "text", end of file...
std::string Describe(const Token& token);

// ASCII letters upper-cased, as Windows stores resource names and as keywords compare.
std::string AsciiUpper(std::string_view text);

// Compares a word with a keyword, ignoring case as the resource compiler does.
bool IsWord(const Token& token, std::string_view keyword);
bool IsPunct(const Token& token, char c);

class Lexer {
public:
    Lexer(std::string file, std::string text);
    Token next();

private:
    char peek(size_t ahead = 0) const;
    char take();
    bool skip_blanks_and_comments();  // false when a directive's line ended
    void skip_block_comment();
    Token make(TokenKind kind, std::string text, int line) const;
    Token word();
    Token number();
    Token string();
    char escape(int line);

    std::string file_;
    std::string text_;
    size_t pos_ = 0;
    int line_ = 1;
    bool at_line_start_ = true;
    bool in_directive_ = false;
};

}  // namespace starlume::rc
