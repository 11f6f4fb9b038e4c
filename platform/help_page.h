// The help pages the program carries, shared by both platforms' WinHelp: help file "NAME.hlp" is
// the HTML resource "NAME_HLP" of type HELPPAGE, written out as "NAME.html" and opened in the
// desktop's browser at the anchor "context-N" of help context N. The pages it links to
// (href="OTHER.html...") are written beside it, so that the links work in the browser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace starlume::help {

inline constexpr char kResourceType[] = "HELPPAGE";

// Only plain file names name a help file: no folder, no leading dot, nothing but letters, digits,
// '-', '_' and one extension, so a page is never written outside the help folder.
inline bool IsHelpFileName(const char* file) {
    if (!file || !*file || *file == '.') return false;
    int dots = 0;
    for (const char* p = file; *p; ++p) {
        const char c = *p;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (c == '.') ++dots;
        else if (!plain) return false;
    }
    return dots <= 1;
}

inline std::string ResourceName(const std::string& file) {
    std::string name = file;
    for (char& c : name) c = c == '.' ? '_' : c;
    return name;
}

inline std::string PageFileName(const std::string& file) { return file.substr(0, file.find('.')) + ".html"; }

// The help files of the pages `page` links to by plain name, each once, in the order first linked.
inline std::vector<std::string> LinkedHelpFiles(std::string_view page) {
    constexpr std::string_view link = "href=\"", extension = ".html";
    std::vector<std::string> files;
    for (size_t at = page.find(link); at != std::string_view::npos; at = page.find(link, at + 1)) {
        const size_t start = at + link.size();
        const size_t end = page.find_first_of("\"#", start);
        if (end == std::string_view::npos || end - start <= extension.size() ||
            page.substr(end - extension.size(), extension.size()) != extension)
            continue;
        const std::string file = std::string(page.substr(start, end - start - extension.size())) + ".hlp";
        bool known = false;
        for (const std::string& f : files) known = known || f == file;
        if (IsHelpFileName(file.c_str()) && !known) files.push_back(file);
    }
    return files;
}

inline std::string TopicAnchor(unsigned long context) { return "context-" + std::to_string(context); }

// The file URL of a page at `path` ("/home/..." or "C:\\Users\\..."): every byte but unreserved
// characters and the separators is percent-encoded, so the URL is one word that no shell or
// command line can split.
inline std::string PageUrl(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string url = path.empty() || path[0] != '/' ? "file:///" : "file://";
    for (unsigned char c : path) {
        if (c == '\\') c = '/';
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~' || c == ':';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

inline std::string TopicUrl(const std::string& path, unsigned long context) {
    return PageUrl(path) + "#" + TopicAnchor(context);
}

}  // namespace starlume::help
