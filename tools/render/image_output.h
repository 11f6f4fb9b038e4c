// Image files written by starlume-render: a PNG of one frame, and an animated GIF of many.
// Pixels are 0x00RRGGBB, rows top to bottom, `width` pixels a row. Both are written into the
// temporary of a ReplacementFile, which the caller commits once every output is complete.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/kernel/replacement_file.h"

namespace starlume {

// Writes a PNG (8-bit RGB) into `file`. False with a message in `error` when it cannot be written.
bool WritePng(ReplacementFile& file, int width, int height, const uint32_t* pixels, std::string& error);

// An animated GIF written frame by frame, looping forever. Each frame after the first stores only
// the rectangle that changed, so long animations of incremental drawing stay small.
class GifAnimation {
public:
    GifAnimation() = default;
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;
    ~GifAnimation();

    // Starts the animation in `file`, which must outlive it. `delay_cs`: how long each frame
    // shows, in hundredths of a second.
    bool open(ReplacementFile& file, int width, int height, int delay_cs, std::string& error);
    bool add_frame(const uint32_t* pixels, std::string& error);
    // Ends the animation; `file` then holds all of it, ready to commit.
    bool close(std::string& error);

private:
    struct State;
    State* state_ = nullptr;
};

}  // namespace starlume
