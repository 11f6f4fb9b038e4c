#include "private_profiles.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "runtime/kernel/profile.h"
#include "settings/settings.h"

namespace starlume {

namespace {

std::filesystem::path MakeFolder() {
    std::error_code error;
    const std::filesystem::path temporaries = std::filesystem::temp_directory_path(error);
    if (error) throw std::system_error(error, "no folder for temporary files (TMPDIR)");
    std::string pattern = (temporaries / "starlume-render-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make a folder in " + temporaries.string());
    return pattern;
}

}  // namespace

PrivateProfiles::PrivateProfiles(const std::optional<std::filesystem::path>& settingsFile) : folder_(MakeFolder()) {
    try {
        if (!settingsFile) return;
        copy_in(*settingsFile, SETTINGS_FILE, "settings file");
        const std::filesystem::path control = settingsFile->parent_path() / kControlIniName;
        if (profile_file_state(control) != ProfileFileState::Missing) copy_in(control, kControlIniName, "password file");
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        throw;
    }
}

PrivateProfiles::~PrivateProfiles() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// Only a regular file is copied (its links followed), looked at before it is opened, so a FIFO is
// never waited on; the renderer says why it cannot use a file, where the saver would quietly take
// its defaults. The copy keeps the file's mode: a read-only file refuses the program's writes as
// the file itself would.
void PrivateProfiles::copy_in(const std::filesystem::path& from, const char* name, const char* what) {
    const std::string failure = std::string("cannot read ") + what + " " + from.string() + ": ";
    switch (profile_file_state(from)) {
    case ProfileFileState::Regular: break;
    case ProfileFileState::Missing: throw std::runtime_error(failure + "No such file or directory");
    case ProfileFileState::NotRegular: throw std::runtime_error(failure + "not a regular file");
    case ProfileFileState::TooLarge:
        throw std::runtime_error(failure + "larger than " + std::to_string(kMostProfileBytes / (1024 * 1024)) + " MiB");
    case ProfileFileState::Unreadable: throw std::runtime_error(failure + "cannot be read");
    }
    std::error_code error;
    std::filesystem::copy_file(from, folder_ / name, error);
    if (error) throw std::runtime_error(std::string("cannot copy ") + what + " " + from.string() + ": " + error.message());
}

}  // namespace starlume
