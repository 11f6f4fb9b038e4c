/*
 * Splits a resource script held in memory into tokens, one for each call of next(). A call first
 * passes over blanks and comments, then picks a scanner by the first character left. The scanners
 * advance the same pos_ and line_, and two flags carry state between calls: at_line_start_ decides
 * whether a '#' opens a directive, and in_directive_ makes the end of that line come out as a
 * token. Malformed input throws ScriptError with the file and line.
 */
#include "rc_lexer.h"

#include <cctype>
#include <utility>

namespace starlume::rc {

namespace {

std::string Format(const Location& where, const std::string& reason) {
    if (where.line == 0) return where.file + ": " + reason;
    return where.file + ":" + std::to_string(where.line) + ": " + reason;
}

// The cast matters because isalnum is undefined for negative char values. The '\0' that peek()
// gives at the end of the text is no word character, so scanning loops stop there.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsIntegerSuffix(char c) { return c == 'L' || c == 'l' || c == 'U' || c == 'u'; }

// The value of a decimal or 0x hex number with optional C suffixes (0x3fL, as VERSIONINFO blocks
// write them); false when `spelling` is no such number or exceeds 32 bits.
bool ParseNumber(std::string_view spelling, uint32_t& value) {
    while (!spelling.empty() && IsIntegerSuffix(spelling.back())) spelling.remove_suffix(1);
    // A leading zero does not mean octal: 010 is ten. A bare 0x stays in base 10 and fails on the
    // x.
    int base = 10;
    if (spelling.size() > 2 && spelling[0] == '0' && (spelling[1] == 'x' || spelling[1] == 'X')) {
        base = 16;
        spelling.remove_prefix(2);
    }
    uint64_t total = 0;
    for (char c : spelling) {
        const int digit = HexValue(c);
        if (digit < 0 || digit >= base) return false;
        // total fits in 32 bits before each step, so the 64-bit product cannot wrap: 4294967296
        // reaches 429496729 * 10 + 6 and is refused on the next line.
        total = total * base + digit;
        if (total > UINT32_MAX) return false;
    }
    value = static_cast<uint32_t>(total);
    return true;
}

}  // namespace

// The base class is initialised first, so Format reads the location before it is moved into
// where_.
ScriptError::ScriptError(Location where, const std::string& reason)
    : std::runtime_error(Format(where, reason)), where_(std::move(where)), reason_(reason) {}

std::string Describe(const Token& token) {
    switch (token.kind) {
        case TokenKind::Word: return "'" + token.text + "'";
        case TokenKind::Number: return "number " + token.text;
        case TokenKind::String: return "a string";
        case TokenKind::Punct: return "'" + token.text + "'";
        case TokenKind::Hash: return "'#'";
        case TokenKind::EndOfLine: return "end of line";
        case TokenKind::End: return "end of file";
    }
    return "a token";
}

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// The kind test keeps a quoted "BEGIN" from counting as the keyword.
bool IsWord(const Token& token, std::string_view keyword) {
    return token.kind == TokenKind::Word && AsciiUpper(token.text) == AsciiUpper(keyword);
}

bool IsPunct(const Token& token, char c) { return token.kind == TokenKind::Punct && token.text[0] == c; }

Lexer::Lexer(std::string file, std::string text) : file_(std::move(file)), text_(std::move(text)) {}

char Lexer::peek(size_t ahead) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }

// Callers must make sure that text is left. Newlines have to pass through here, or later line
// numbers would be off.
char Lexer::take() {
    const char c = text_[pos_++];
    if (c == '\n') ++line_;
    return c;
}

Token Lexer::make(TokenKind kind, std::string text, int line) const {
    Token token;
    token.kind = kind;
    token.text = std::move(text);
    token.where = {file_, line};
    return token;
}

Token Lexer::next() {
    // Kept from before the skip, because the newline that ends a directive has already raised
    // line_ when its EndOfLine is made.
    const int line = line_;
    if (!skip_blanks_and_comments()) return make(TokenKind::EndOfLine, "", line);
    if (pos_ == text_.size()) {
        // A directive on a last line without a newline still gets its EndOfLine; the call after
        // that returns End.
        if (in_directive_) {
            in_directive_ = false;
            return make(TokenKind::EndOfLine, "", line_);
        }
        return make(TokenKind::End, "", line_);
    }
    const bool first_on_line = at_line_start_;
    at_line_start_ = false;
    const char c = peek();
    if (c == '#' && first_on_line) {
        in_directive_ = true;
        take();
        return make(TokenKind::Hash, "#", line_);
    }
    if (c == '"') return string();
    // Digits are word characters too, so this test has to come before the one for words.
    if (std::isdigit(static_cast<unsigned char>(c))) return number();
    if (IsWordChar(c)) return word();
    return make(TokenKind::Punct, std::string(1, take()), line_);
}

bool Lexer::skip_blanks_and_comments() {
    while (pos_ < text_.size()) {
        const char c = peek();
        if (c == '\n') {
            if (in_directive_) {
                in_directive_ = false;
                at_line_start_ = true;
                take();
                return false;
            }
            at_line_start_ = true;
            take();
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            take();
        } else if (c == '/' && peek(1) == '/') {
            while (pos_ < text_.size() && peek() != '\n') take();
        } else if (c == '/' && peek(1) == '*') {
            skip_block_comment();
        } else {
            return true;
        }
    }
    return true;
}

// Newlines in here raise line_ but touch neither flag, so a directive continues after a comment
// that spans lines.
void Lexer::skip_block_comment() {
    const int line = line_;
    pos_ += 2;
    while (pos_ < text_.size()) {
        if (peek() == '*' && peek(1) == '/') {
            pos_ += 2;
            return;
        }
        take();
    }
    throw ScriptError({file_, line}, "unterminated comment: missing */");
}

Token Lexer::word() {
    const size_t start = pos_;
    while (IsWordChar(peek())) take();
    return make(TokenKind::Word, text_.substr(start, pos_ - start), line_);
}

Token Lexer::number() {
    // word() takes the whole run, so 12abc is one bad number rather than 12 followed by abc.
    Token token = word();
    token.kind = TokenKind::Number;
    if (!ParseNumber(token.text, token.number)) {
        throw ScriptError(token.where, "bad number '" + token.text + "' (decimal or 0x hex, at most 32 bits)");
    }
    return token;
}

Token Lexer::string() {
    const int line = line_;
    take();  // the opening quote
    std::string text;
    for (;;) {
        if (pos_ == text_.size() || peek() == '\n' || peek() == '\r') {
            throw ScriptError({file_, line}, "unterminated string: missing closing quote");
        }
        const char c = take();
        if (c == '"') {
            // Four quotes in a row give a string of one quote: the first opens, the next two make
            // the quote and the last closes.
            if (peek() != '"') break;
            take();  // "" is one quote, as in rc
            text += '"';
        } else if (c == '\\') {
            text += escape(line);
        } else {
            text += c;
        }
    }
    return make(TokenKind::String, std::move(text), line);
}

char Lexer::escape(int line) {
    if (pos_ == text_.size() || peek() == '\n' || peek() == '\r') {
        throw ScriptError({file_, line}, "unterminated string: missing closing quote");
    }
    const char c = take();
    switch (c) {
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        case 'a': return '\a';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'v': return '\v';
        case '\\': case '"': case '\'': case '?': return c;
        case 'x': {
            int value = 0;
            int digits = 0;
            // At most two digits are read: \x414 gives 'A' and leaves the 4 as ordinary text.
            for (; digits < 2 && HexValue(peek()) >= 0; ++digits) value = value * 16 + HexValue(take());
            if (digits == 0) throw ScriptError({file_, line_}, "escape \\x needs hex digits");
            return static_cast<char>(value);
        }
        default: break;
    }
    if (!IsOctalDigit(c)) throw ScriptError({file_, line_}, std::string("unknown escape \\") + c);
    int value = c - '0';
    // \101 runs through 1, 8 and 65 and gives 'A'. Three digits can reach 511, hence the check
    // below: \400 is 256 and is refused.
    for (int digits = 1; digits < 3 && IsOctalDigit(peek()); ++digits) value = value * 8 + (take() - '0');
    if (value > 0xFF) throw ScriptError({file_, line_}, "octal escape out of range (above \\377)");
    return static_cast<char>(value);
}

}  // namespace starlume::rc
