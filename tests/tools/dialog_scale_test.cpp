// The program's dialogs at a desktop scale of 2: the very picture of scale 1, every pixel a 2 x 2
// block (the font module draws text so, and everything else is laid out from it), and a click at
// a doubled point does what the click at the point does.
#include "tools/render/dialog_run.h"

#include "headless/scripted_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace starlume {
namespace {

DialogPicture Render(int dialog, const std::string& script, int scale) {
    DialogRunOptions options;
    options.dialog = dialog;
    options.scale = scale;
    options.input = input::ParseKeyScript(script);
    return RenderDialog(options);
}

// The pixels of `large` that are not those of `small` at ((x - shiftX) / scale, y / scale): the
// large picture is the small one scaled, moved `shiftX` pixels across.
int PixelsNotScaled(const DialogPicture& small, const DialogPicture& large, int scale, int shiftX) {
    int differing = 0;
    for (int y = 0; y < large.height; ++y)
        for (int x = std::max(0, shiftX); x < std::min(large.width, large.width + shiftX); ++x)
            differing += large.pixels[static_cast<size_t>(y) * large.width + x] !=
                         small.pixels[static_cast<size_t>(y / scale) * small.width + (x - shiftX) / scale];
    return differing;
}

TEST(DialogScale, AtTwiceTheScaleEachDialogIsItsPictureWithEveryPixelDoubled) {
    struct Case {
        int dialog;
        std::string script, doubledScript;
        int shiftX = 0;
    } const cases[] = {
        {2003, "", ""},
        // The focus moved to the sparks, a refused number and the error box over the dialog, with
        // its frame, caption, close box and icon.
        {2003, "Tab Tab Tab 4 9 Return", "Tab Tab Tab 4 9 Return"},
        // A click on Rockets' box clears it; a click at the doubled point must too.
        {2003, "click:135,153", "click:270,306"},
        {2000, "x", "x"},
        // The prompt centres itself by halves of its own width, which is 263 pixels at scale 1:
        // at 2 it comes one pixel further left than twice its place at 1.
        {2001, "", "", -1},
        {2002, "", ""},
    };
    for (const Case& c : cases) {
        const DialogPicture one = Render(c.dialog, c.script, 1);
        const DialogPicture two = Render(c.dialog, c.doubledScript, 2);
        const std::string what = std::to_string(c.dialog) + " after \"" + c.script + "\"";
        ASSERT_EQ(two.width, 2 * one.width) << what;
        ASSERT_EQ(two.height, 2 * one.height) << what;
        EXPECT_EQ(PixelsNotScaled(one, two, 2, c.shiftX), 0) << what;
    }
    // The click did hit the box: the picture is not that of no click.
    EXPECT_NE(Render(2003, "click:135,153", 1).pixels, Render(2003, "", 1).pixels);
}

}  // namespace
}  // namespace starlume
