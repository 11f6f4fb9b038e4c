// The desktop's scale from its settings: GDK_SCALE first, then Xft.dpi, then 1.
#include "platform/linux/desktop_scale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace starlume {
namespace {

using Setting = std::optional<std::string_view>;

TEST(DesktopScale, GdkScaleWhenWholeAndInRangeElseXftDpiInWholeStepsElseOne) {
    struct Case {
        Setting gdkScale, xftDpi;
        int scale;
    } const cases[] = {
        {std::nullopt, std::nullopt, 1},
        {"2", std::nullopt, 2},
        {"1", "192", 1},      // GDK_SCALE comes first
        {"8", std::nullopt, 8},
        {" 3 ", std::nullopt, 3},
        // Not a whole number from 1 to 8: Xft.dpi decides.
        {"0", "192", 2},
        {"9", "192", 2},
        {"-2", std::nullopt, 1},
        {"2.5", "96", 1},
        {"two", "288", 3},
        {"", "192", 2},
        {"2x", std::nullopt, 1},
        // Xft.dpi / 96 to the nearest step, a half going up.
        {std::nullopt, "96", 1},
        {std::nullopt, "120", 1},
        {std::nullopt, "143", 1},
        {std::nullopt, "144", 2},
        {std::nullopt, "192", 2},
        {std::nullopt, "192.0", 2},
        {std::nullopt, "239.9", 2},
        {std::nullopt, "240", 3},
        {std::nullopt, "288", 3},
        {std::nullopt, "\t192 ", 2},
        {std::nullopt, "48", 1},      // below 1 is 1
        {std::nullopt, "1", 1},
        {std::nullopt, "9600", 8},    // above 8 is 8
        // Not a positive number: as if absent.
        {std::nullopt, "garbage", 1},
        {std::nullopt, "", 1},
        {std::nullopt, "192dpi", 1},
        {std::nullopt, "0", 1},
        {std::nullopt, "-192", 1},
        {std::nullopt, "nan", 1},
        {std::nullopt, "inf", 1},
        {std::nullopt, "1e400", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopScale(c.gdkScale, c.xftDpi), c.scale)
            << "GDK_SCALE " << c.gdkScale.value_or("(absent)") << ", Xft.dpi " << c.xftDpi.value_or("(absent)");
}

TEST(DesktopScale, XftDpiIsReadFromTheResourceDatabasesText) {
    struct Case {
        std::string_view resources;
        std::optional<std::string> dpi;
    } const cases[] = {
        {"Xft.dpi:\t192\n", "192"},
        {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", "144"},
        {"Xft.dpi: 96", "96"},
        {"Xft*dpi:\t120\n", "120"},        // a loose binding matches too
        {"Xft.dpi:\tgarbage\n", "garbage"},  // as it reads: the rule refuses it
        {"Xcursor.size:\t24\n", std::nullopt},
        {"! Xft.dpi: 192\n", std::nullopt},  // a comment
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(XftDpiIn(c.resources), c.dpi) << c.resources;
}

}  // namespace
}  // namespace starlume
