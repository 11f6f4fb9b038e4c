// The profile folder of one render: a fresh folder in TMPDIR, removed with the object, that holds
// copies of the profile files the render was given: the settings file, and the control.ini beside
// it when there is one (where the saver keeps the password beside its settings). The program's
// every profile read and write goes there, so the user's files are read once, to be copied, and
// never written.
#pragma once

#include <filesystem>
#include <optional>

namespace starlume {

// The name the program reads its password file by (its string resource IDS_CONTROL_INI).
inline constexpr char kControlIniName[] = "control.ini";

class PrivateProfiles {
public:
    // Throws std::system_error when no folder can be made (TMPDIR missing or not a folder), and
    // std::runtime_error when a file to copy is not a regular file or cannot be read or copied.
    explicit PrivateProfiles(const std::optional<std::filesystem::path>& settingsFile);
    ~PrivateProfiles();
    PrivateProfiles(const PrivateProfiles&) = delete;
    PrivateProfiles& operator=(const PrivateProfiles&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

private:
    void copy_in(const std::filesystem::path& from, const char* name, const char* what);

    std::filesystem::path folder_;
};

}  // namespace starlume
