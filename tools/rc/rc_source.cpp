/*
 * Turns a script and the files it includes into one flat run of tokens, handling directives as it
 * meets them. Open files form a stack whose top supplies the next token, so an include pushes a
 * file and its end pops back to the line after the directive. Macros are recorded but not
 * substituted: a defined name still comes out as a plain word, and callers look it up in the
 * table.
 */
#include "rc_source.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

namespace starlume::rc {

namespace {

// `5` and `(5)` both give 5; an empty body, another name or an expression gives nothing.
std::optional<uint32_t> NumericValue(const std::vector<Token>& body) {
    if (body.size() == 1 && body[0].kind == TokenKind::Number) return body[0].number;
    if (body.size() == 3 && IsPunct(body[0], '(') && body[1].kind == TokenKind::Number && IsPunct(body[2], ')')) {
        return body[1].number;
    }
    return std::nullopt;
}

bool SameBody(const std::vector<Token>& a, const std::vector<Token>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Token& x, const Token& y) { return x.kind == y.kind && x.text == y.text; });
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::filesystem::path FolderOf(const Location& where) { return std::filesystem::path(where.file).parent_path(); }

TokenStream::TokenStream(const std::filesystem::path& script) { open(script, {script.string(), 0}); }

Token TokenStream::next() {
    if (!peeked_) return read();
    Token token = std::move(*peeked_);
    peeked_.reset();
    return token;
}

// Peeking also carries out the directives before the peeked token, so the defines may already have
// changed. The reference lasts until next() takes the token.
const Token& TokenStream::peek() {
    if (!peeked_) peeked_ = read();
    return *peeked_;
}

Token TokenStream::read() {
    for (;;) {
        Token token = lexer().next();
        if (token.kind == TokenKind::Hash) {
            directive();
        } else if (token.kind == TokenKind::End && files_.size() > 1) {
            // Only an included file is popped; the outermost stays, so lexer() has a file to refer
            // to.
            files_.pop_back();
        } else {
            return token;
        }
    }
}

void TokenStream::open(const std::filesystem::path& path, const Location& from) {
    const std::filesystem::path name = path.lexically_normal();
    std::optional<std::string> text = ReadWholeFile(name);
    if (!text) throw ScriptError(from, "cannot open '" + name.string() + "'");
    std::error_code error;
    std::filesystem::path identity = std::filesystem::weakly_canonical(name, error);
    // Only files still open are compared, so including the same file twice in sequence is allowed.
    for (const OpenFile& file : files_) {
        if (file.identity == identity) throw ScriptError(from, "recursive #include of '" + name.string() + "'");
    }
    files_.push_back({std::move(identity), Lexer(name.string(), std::move(*text))});
}

void TokenStream::directive() {
    const Token name = lexer().next();
    if (name.kind == TokenKind::EndOfLine) return;  // a lone '#' is allowed
    if (name.text == "include") {
        include(name);
    } else if (name.text == "define") {
        define();
    } else if (name.text == "undef") {
        undefine(name);
    } else {
        // Conditions are not evaluated: the lines between #ifndef and #endif are read either way.
        skip_line();
    }
}

void TokenStream::include(const Token& directive) {
    const Token file = lexer().next();
    if (IsPunct(file, '<')) throw ScriptError(file.where, "only #include \"file\" is supported, not #include <file>");
    if (file.kind != TokenKind::String) throw ScriptError(directive.where, "expected a quoted file name after #include");
    // Must precede open(), after which lexer() is the new file and the rest of this line would be
    // out of reach.
    expect_end_of_line(directive);
    open(FolderOf(file.where) / file.text, file.where);
}

void TokenStream::define() {
    const Token name = lexer().next();
    if (name.kind != TokenKind::Word) throw ScriptError(name.where, "expected a name after #define");
    Define define{.body = {}, .value = std::nullopt, .where = name.where};
    for (Token token = lexer().next(); token.kind != TokenKind::EndOfLine; token = lexer().next()) {
        define.body.push_back(std::move(token));
    }
    define.value = NumericValue(define.body);
    // An identical redefinition is accepted and keeps the first location, so a guarded header can
    // be read twice.
    const auto [existing, added] = defines_.try_emplace(name.text, define);
    if (!added && !SameBody(existing->second.body, define.body)) {
        const Location& first = existing->second.where;
        throw ScriptError(name.where, "'" + name.text + "' is already defined differently at " + first.file + ":" +
                                          std::to_string(first.line));
    }
}

void TokenStream::undefine(const Token& directive) {
    const Token name = lexer().next();
    if (name.kind != TokenKind::Word) throw ScriptError(name.where, "expected a name after #undef");
    // Erasing a name that was never defined does nothing.
    defines_.erase(name.text);
    expect_end_of_line(directive);
}

void TokenStream::expect_end_of_line(const Token& directive) {
    const Token token = lexer().next();
    if (token.kind != TokenKind::EndOfLine) {
        throw ScriptError(token.where, "unexpected " + Describe(token) + " after #" + directive.text);
    }
}

void TokenStream::skip_line() {
    while (lexer().next().kind != TokenKind::EndOfLine) {
    }
}

}  // namespace starlume::rc
