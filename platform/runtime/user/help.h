// WinHelp on the desktop: the topic's page, a resource of the program (platform/help_page.h), is
// written to $XDG_CACHE_HOME/starlume/help (default ~/.cache) and handed to the desktop's opener,
// xdg-open, as a file URL with the topic's anchor. The opener is found on PATH and started without
// a shell, so no name or path can become a command.
#pragma once

namespace starlume {

inline constexpr char kHelpOpener[] = "xdg-open";

}  // namespace starlume
