/*
 * Compiles a resource script in one pass. run() pulls tokens from tokens_ and statement() picks a
 * member by the first one; that member consumes the rest of its statement, so that the next token
 * starts a new one. Strings and file contents gather in result_, while two maps remember where
 * each id or label was first defined, so that a second definition can be refused. The first fault
 * throws ScriptError, so the caller gets a complete result or none.
 */
#include "rc_parser.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "rc_source.h"

namespace starlume::rc {

namespace {

constexpr uint32_t kMaxId = 0xFFFF;  // string and resource ids are 16 bits on Windows

constexpr std::array<std::string_view, 9> kMemoryOptions = {
    "PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE", "PURE", "IMPURE", "SHARED", "NONSHARED"};

// Block resources not compiled yet; skipped whole so the script can already hold them.
constexpr std::array<std::string_view, 3> kSkippedBlocks = {"DIALOG", "DIALOGEX", "VERSIONINFO"};

template <size_t N>
bool IsOneOf(const Token& token, const std::array<std::string_view, N>& words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return IsWord(token, word); });
}

// BEGIN and { are interchangeable, and so are END and }: a block opened in one form may be closed
// in the other.
bool Opens(const Token& token) { return IsWord(token, "BEGIN") || IsPunct(token, '{'); }
bool Closes(const Token& token) { return IsWord(token, "END") || IsPunct(token, '}'); }

// Reports the place of the keyword that began the block, since the end of the file would not show
// which block lacks its END.
[[noreturn]] void ThrowUnterminated(const Token& keyword) {
    throw ScriptError(keyword.where, "unterminated " + AsciiUpper(keyword.text) + " block: missing END");
}

// Serves both as message text and as the key in binary_labels_, so two entries are duplicates when
// their labels match. An ICON with an empty name and id 5 is "ICON 5".
std::string Label(const BinaryEntry& entry) {
    return entry.type + " " + (entry.name.empty() ? std::to_string(entry.id) : entry.name);
}

std::string At(const Location& where) { return where.file + ":" + std::to_string(where.line); }

// One pass over the statements, each compiled by its own member as it comes.
class Compiler {
public:
    explicit Compiler(const std::filesystem::path& script) : tokens_(script) {}
    CompiledScript run();

private:
    void statement(const Token& first);
    void string_table(const Token& keyword);
    void string_entry(const Token& id);
    void resource(const Token& name);
    void file_resource(const Token& name, const Token& type);
    void skip_block(const Token& type);
    void skip_language();
    void skip_memory_options();
    std::string resource_type(const Token& type);
    void name_resource(BinaryEntry& entry, const Token& name);
    uint32_t resolve_id(const Token& token);

    TokenStream tokens_;
    CompiledScript result_;
    std::map<unsigned, Location> string_ids_;         // where each string id was first defined
    std::map<std::string, Location> binary_labels_;  // where each "TYPE NAME" was first defined
};

CompiledScript Compiler::run() {
    for (Token token = tokens_.next(); token.kind != TokenKind::End; token = tokens_.next()) statement(token);
    // Ids are unique by now, because string_entry() refuses repeats, so the unstable sort has only
    // one possible outcome. The binaries stay in script order.
    std::sort(result_.strings.begin(), result_.strings.end(),
              [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
    // A member is not moved by a plain return. This leaves result_ spent, so run() is for one call
    // per Compiler.
    return std::move(result_);
}

void Compiler::statement(const Token& first) {
    if (IsWord(first, "STRINGTABLE")) {
        string_table(first);
    } else if (IsWord(first, "LANGUAGE")) {
        skip_language();
    } else if (Opens(first) || Closes(first)) {
        // BEGIN and END are words too, so they have to be caught before the branch that takes a
        // word as a resource name.
        throw ScriptError(first.where, "unexpected " + Describe(first) + " outside a block");
    } else if (first.kind == TokenKind::Word || first.kind == TokenKind::Number) {
        resource(first);
    } else {
        throw ScriptError(first.where, "expected a resource statement, found " + Describe(first));
    }
}

void Compiler::string_table(const Token& keyword) {
    Token token = tokens_.next();
    for (; !Opens(token); token = tokens_.next()) {
        if (IsWord(token, "LANGUAGE")) {
            skip_language();
        } else if (!IsOneOf(token, kMemoryOptions)) {
            // End is no memory option either, so a script that stops before BEGIN fails here
            // instead of looping.
            throw ScriptError(token.where, "expected BEGIN after STRINGTABLE, found " + Describe(token));
        }
    }
    for (token = tokens_.next(); !Closes(token); token = tokens_.next()) {
        if (token.kind == TokenKind::End) ThrowUnterminated(keyword);
        string_entry(token);
    }
}

void Compiler::string_entry(const Token& id) {
    const uint32_t number = resolve_id(id);
    // The comma is optional: 5, "text" and 5 "text" give the same entry.
    if (IsPunct(tokens_.peek(), ',')) tokens_.next();
    Token text = tokens_.next();
    if (text.kind != TokenKind::String) {
        throw ScriptError(text.where, "expected a quoted string after string id " + id.text + ", found " + Describe(text));
    }
    // Keyed by value and shared by all string tables, so a symbol defined as 101 clashes with 0x65
    // in another table. On a clash try_emplace keeps the first location, which the message quotes.
    const auto [first, added] = string_ids_.try_emplace(number, id.where);
    if (!added) {
        throw ScriptError(id.where, "duplicate string id " + std::to_string(number) + " (first defined at " +
                                        At(first->second) + ")");
    }
    result_.strings.push_back({number, std::move(text.text)});
}

void Compiler::resource(const Token& name) {
    const Token type = tokens_.next();
    if (IsOneOf(type, kSkippedBlocks)) {
        skip_block(type);
    } else {
        file_resource(name, type);
    }
}

void Compiler::file_resource(const Token& name, const Token& type) {
    BinaryEntry entry;
    entry.type = resource_type(type);
    name_resource(entry, name);
    skip_memory_options();
    const Token file = tokens_.next();
    if (file.kind != TokenKind::String) {
        throw ScriptError(file.where, "expected a quoted file name for " + Label(entry) + ", found " + Describe(file));
    }
    // An absolute file name replaces the folder in this join. lexically_normal folds parts such as
    // a/../ by their text alone, without looking at the disk.
    const std::filesystem::path path = (FolderOf(file.where) / file.text).lexically_normal();
    std::optional<std::string> data = ReadWholeFile(path);
    if (!data) throw ScriptError(file.where, "cannot open '" + path.string() + "'");
    entry.data = std::move(*data);
    const auto [first, added] = binary_labels_.try_emplace(Label(entry), name.where);
    if (!added) {
        throw ScriptError(name.where, "duplicate resource " + Label(entry) + " (first defined at " +
                                          At(first->second) + ")");
    }
    result_.binaries.push_back(std::move(entry));
}

void Compiler::skip_block(const Token& type) {
    Token token = tokens_.next();
    for (; !Opens(token); token = tokens_.next()) {
        if (token.kind == TokenKind::End) {
            throw ScriptError(type.where, "unterminated " + AsciiUpper(type.text) + " block: missing BEGIN");
        }
    }
    // Nested blocks are counted: with one inner block the depth runs 1, 2, 1, 0, so only the outer
    // END stops the loop.
    for (int depth = 1; depth > 0;) {
        token = tokens_.next();
        if (token.kind == TokenKind::End) ThrowUnterminated(type);
        if (Opens(token)) ++depth;
        if (Closes(token)) --depth;
    }
}

// LANGUAGE language, sublanguage: accepted as written, since only one language is compiled.
void Compiler::skip_language() {
    const Token language = tokens_.next();
    const Token comma = tokens_.next();
    const Token sublanguage = tokens_.next();
    // Words are not looked up among the defines, so LANG_NEUTRAL is accepted without being
    // defined.
    const auto is_value = [](const Token& t) { return t.kind == TokenKind::Word || t.kind == TokenKind::Number; };
    if (!is_value(language) || !IsPunct(comma, ',') || !is_value(sublanguage)) {
        throw ScriptError(language.where, "expected LANGUAGE language, sublanguage");
    }
}

// Memory options mean nothing to our runtime.
void Compiler::skip_memory_options() {
    while (IsOneOf(tokens_.peek(), kMemoryOptions)) tokens_.next();
}

std::string Compiler::resource_type(const Token& type) {
    // Tested before the defines, so a symbol called ICON cannot change what the keyword means.
    if (IsWord(type, "ICON")) return "ICON";
    if (type.kind == TokenKind::String) {
        if (type.text.empty()) throw ScriptError(type.where, "empty resource type");
        return AsciiUpper(type.text);
    }
    // An undefined word is its own type name. A defined one falls through to the numeric branch: a
    // symbol set to 10, a plain 10 and 0x0A all become "#10".
    if (type.kind == TokenKind::Word && !tokens_.defines().contains(type.text)) return AsciiUpper(type.text);
    if (type.kind == TokenKind::Word || type.kind == TokenKind::Number) {
        const std::string number = std::to_string(resolve_id(type));
        return "#" + number;
    }
    throw ScriptError(type.where, "expected a resource type, found " + Describe(type));
}

// A defined symbol or a number gives an id; any other word is a name.
void Compiler::name_resource(BinaryEntry& entry, const Token& name) {
    // Just one of name and id is set here; Label() takes an empty name to mean that the id counts.
    if (name.kind == TokenKind::Word && !tokens_.defines().contains(name.text)) {
        entry.name = AsciiUpper(name.text);
    } else {
        entry.id = resolve_id(name);
    }
}

uint32_t Compiler::resolve_id(const Token& token) {
    uint32_t value = 0;
    if (token.kind == TokenKind::Number) {
        value = token.number;
    } else if (token.kind == TokenKind::Word) {
        const auto found = tokens_.defines().find(token.text);
        if (found == tokens_.defines().end()) throw ScriptError(token.where, "unknown symbol '" + token.text + "'");
        if (!found->second.value) throw ScriptError(token.where, "'" + token.text + "' is not defined as a number");
        value = *found->second.value;
    } else {
        throw ScriptError(token.where, "expected an id, found " + Describe(token));
    }
    if (value > kMaxId) throw ScriptError(token.where, "id " + std::to_string(value) + " is out of range (0 to 65535)");
    return value;
}

}  // namespace

// Each call gets a fresh Compiler, so ids in one script never clash with those of another.
CompiledScript CompileScript(const std::filesystem::path& script) { return Compiler(script).run(); }

}  // namespace starlume::rc
