// The other displays while the saver runs full screen on the primary one: each gets a black
// window above everything, shown and gone with the saver window, which never keeps the focus and
// whose input is the saver's (the backend reports its pointer positions where they are on the
// desktop). The pointer stays free to reach them: SDL's pointer grab confines the pointer to the
// grabbing window, so on X the saver holds the pointer and the keyboard itself.
#pragma once

#include <SDL.h>

#include <vector>

namespace starlume {

class SaverCovers {
public:
    SaverCovers() = default;
    ~SaverCovers() { hide(); }
    SaverCovers(const SaverCovers&) = delete;
    SaverCovers& operator=(const SaverCovers&) = delete;

    // Covers every display that does not overlap `primary`, where `saver` is. False when there
    // is none: the saver window then takes SDL's grab of the pointer as ever.
    bool show(SDL_Window* saver, const SDL_Rect& primary);
    void hide();
    bool shown() const { return !covers_.empty(); }
    bool is_cover(Uint32 windowId) const;
    // The saver window has gone full screen on its display: each cover does on its own.
    void go_full_screen();
    // Any window event of the program's: SDL lets go of the grabs on each change of focus and each
    // window shown, and a cover is painted anew and passes on the focus.
    void on_window_event(const SDL_WindowEvent& event);

private:
    void hold_input();
    static void paint(SDL_Window* cover);

    SDL_Window* saver_ = nullptr;
    std::vector<SDL_Window*> covers_;
};

}  // namespace starlume
