/*
 * Turns the command line into HackOptions, picks the X window id that follows from them, and
 * builds the temporary settings file that the display reads. Two tables drive the parsing, so a
 * further switch or numeric option is one more row, and what they match collects in `overrides`
 * under the settings file's own keys. Run passes the chosen window to HackBackend, and RunDisplay
 * gives the overrides to a SettingsOverlay made anew for each run, so a restart after a resize
 * copies the user's file again. A bad command line throws HackUsageError, which main reports with
 * status 2; other exceptions end with status 1.
 */
#include "hack_options.h"

#include <charconv>
#include <cerrno>
#include <system_error>

#include "runtime/kernel/base_folders.h"
#include "runtime/kernel/profile.h"
#include "settings/settings.h"

namespace starlume {

const char* const kHackUsage =
    "usage: starlume-hack [options]\n"
    "  -root                       draw in the host's window (XSCREENSAVER_WINDOW), else the root window\n"
    "  -window-id ID               draw in the X window ID (decimal, or hexadecimal after 0x)\n"
    "  -rockets, -no-rockets       launch rockets, or not\n"
    "  -fountains, -no-fountains   launch fountains, or not\n"
    "  -sparkles, -no-sparkles     show strobe sparkles, or not\n"
    "  -grey-smoke                 trails leave grey smoke\n"
    "  -sparks N                   sparks per firework, 50 to 500\n"
    "  -fireworks N                fireworks at once, 1 to 3\n"
    "  -sound, -no-sound           sound effects, or not (off unless asked for)\n"
    "Without -root or -window-id it opens a window of its own. What the options leave unsaid\n"
    "comes from the saver's settings file, STLM-SCR.INI.\n";

namespace {

struct Setting {
    const char* key;
    WORD value;
};

// The switches, each setting up to two keys as the configuration dialog would.
struct Switch {
    std::string_view name;
    // A row that names one setting leaves the second zero-initialised, and its null key tells the
    // parser to skip it.
    Setting settings[2];
};
constexpr Switch kSwitches[] = {
    {"-rockets", {{"Rockets", 1}}},     {"-no-rockets", {{"Rockets", 0}}},
    {"-fountains", {{"Candles", 1}}},   {"-no-fountains", {{"Candles", 0}}},
    {"-sparkles", {{"Sparkles", 1}}},   {"-no-sparkles", {{"Sparkles", 0}}},
    {"-sound", {{"Sound", 1}}},         {"-no-sound", {{"Sound", 0}}},
    // The dialog's smoke buttons are one group: grey smoke is no longer none.
    {"-grey-smoke", {{"SmokeGrey", 1}, {"SmokeNone", 0}}},
};

// The options with a number, in the configuration dialog's ranges.
struct NumberOption {
    std::string_view name;
    const char* key;
    WORD low, high;
};
constexpr NumberOption kNumbers[] = {
    {"-sparks", "NumSparks", 50, 500},
    {"-fireworks", "NumRockets", 1, 3},
};

// `text` is null when the option came last on the command line. The whole argument must be digits:
// parsing "60x" stops at the x, short of the end, and an unsigned from_chars takes no sign or
// leading blank, so all of these are refused, as is a number too big for unsigned.
WORD ParseNumber(const NumberOption& option, const char* text) {
    const std::string range = "a whole number from " + std::to_string(option.low) + " to " + std::to_string(option.high);
    if (!text) throw HackUsageError(std::string(option.name) + " needs " + range);
    const std::string_view value = text;
    unsigned number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || number < option.low ||
        number > option.high)
        throw HackUsageError(std::string(option.name) + " takes " + range + ", not \"" + std::string(value) + "\"");
    // Nothing is lost in the cast, as the number is at most `high`, itself a WORD.
    return static_cast<WORD>(number);
}

// The host's programs take their options with one dash or two.
std::string_view OneDash(std::string_view option) {
    // "--root" becomes "-root", while a bare "--" stays whole and is then refused as unknown.
    if (option.size() > 2 && option.starts_with("--")) option.remove_prefix(1);
    return option;
}

std::filesystem::path TemporaryParent() {
    const std::filesystem::path runtime = AbsolutePathFromEnvironment("XDG_RUNTIME_DIR");
    // An empty path, or one that is not a folder, falls through to the system's temporary folder.
    if (!runtime.empty() && std::filesystem::is_directory(runtime)) return runtime;
    std::error_code error;
    std::filesystem::path temporaries = std::filesystem::temp_directory_path(error);
    if (error) throw std::system_error(error, "no folder for temporary files (TMPDIR)");
    return temporaries;
}

}  // namespace

std::optional<unsigned long> ParseWindowId(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        // from_chars does not take the 0x prefix itself, even in base 16. A lone "0x" leaves
        // nothing here and is refused below.
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id, base);
    // Zero is refused too, since X gives no window that id.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || id == 0) return std::nullopt;
    return id;
}

HackOptions ParseHackOptions(int argc, const char* const* argv) {
    HackOptions options;
    bool root = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = OneDash(argv[i]);
        // Only a look ahead: an option that takes a value steps `i` past it itself.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (option == "-help" || option == "-h") {
            // Parsing goes on after -help, so a later unknown option still throws.
            options.help = true;
            continue;
        }
        if (option == "-root") {
            root = true;
            continue;
        }
        if (option == "-window-id") {
            std::optional<unsigned long> id = value ? ParseWindowId(value) : std::nullopt;
            if (!id)
                throw HackUsageError(value ? "-window-id takes an X window id, not \"" + std::string(value) + "\""
                                           : "-window-id needs an X window id");
            // Never 0 here, which lets the choice of target below read a non-zero windowId as the
            // option having been given.
            options.windowId = *id;
            ++i;
            continue;
        }
        bool known = false;
        for (const Switch& s : kSwitches) {
            if (s.name != option) continue;
            // Plain assignment lets a later option win: "-sound -no-sound" leaves Sound at 0.
            for (const Setting& setting : s.settings)
                if (setting.key) options.overrides[setting.key] = setting.value;
            known = true;
        }
        for (const NumberOption& number : kNumbers) {
            if (number.name != option) continue;
            // Throws on a missing value, so the step after it passes an argument that exists.
            options.overrides[number.key] = ParseNumber(number, value);
            ++i;
            known = true;
        }
        if (!known) throw HackUsageError("unknown option \"" + std::string(argv[i]) + "\" (see starlume-hack -help)");
    }
    // The host's own programs take -window-id over -root, wherever each stands.
    if (options.windowId)
        options.target = HackTarget::WindowId;
    else if (root)
        options.target = HackTarget::Root;
    return options;
}

std::optional<unsigned long> ChosenWindow(const HackOptions& options, const char* hostWindow) {
    switch (options.target) {
    case HackTarget::WindowId: return options.windowId;
    case HackTarget::OwnWindow: return std::nullopt;
    case HackTarget::Root: break;
    }
    // The same answer as for a window of its own; HackBackend tells the two apart by its `root`
    // argument.
    if (!hostWindow) return std::nullopt;
    std::optional<unsigned long> id = ParseWindowId(hostWindow);
    if (!id) throw std::runtime_error("XSCREENSAVER_WINDOW holds no X window id: \"" + std::string(hostWindow) + "\"");
    return id;
}

SettingsOverlay::SettingsOverlay(const std::filesystem::path& userFile, const std::map<std::string, WORD>& overrides) {
    const std::filesystem::path parent = TemporaryParent();
    // mkdtemp writes the folder's final name over the six X's, so the pattern has to be a
    // modifiable string.
    std::string pattern = (parent / "starlume-hack-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make a folder in " + parent.string());
    folder_ = pattern;
    file_ = folder_ / SETTINGS_FILE;
    // An object whose constructor throws gets no destructor call, so from here on a failure must
    // remove the folder itself.
    try {
        // Only a regular file is opened, so that a FIFO is never waited on; one that cannot be
        // copied reads as the defaults, as the saver reads it.
        if (profile_file_state(userFile) == ProfileFileState::Regular) {
            std::error_code unreadable;
            std::filesystem::copy_file(userFile, file_, unreadable);
            // The copy is the module's own to write, whatever the mode of the user's file.
            if (!unreadable)
                std::filesystem::permissions(file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                             unreadable);
            // Whatever a failed copy or mode change left is dropped, so that the overrides do not
            // land on a partial file.
            if (unreadable) std::filesystem::remove(file_, unreadable);
        }
        // Written after the copy, so that the command line's values replace the user's.
        ProfileStore store(folder_);
        for (const auto& [key, value] : overrides)
            if (!store.write_string(SETTINGS_SECTION, key.c_str(), std::to_string(value).c_str(), SETTINGS_FILE))
                throw std::runtime_error("cannot write the settings' copy " + file_.string());
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        throw;
    }
}

SettingsOverlay::~SettingsOverlay() {
    // The error_code form keeps a failed removal from throwing out of the destructor, which would
    // end the program.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace starlume
