// The STATIC class: text, icons, frames and filled rectangles that take no input (HTTRANSPARENT:
// clicks go to what lies below) and answer WM_GETDLGCODE with DLGC_STATIC.
//  - Text: SS_LEFT, SS_CENTER and SS_RIGHT break their lines at words to fit (DrawText's
//    DT_WORDBREAK), SS_LEFTNOWORDWRAP only at line feeds, SS_SIMPLE shows one line; '&'
//    underlines the mnemonic unless SS_NOPREFIX. The background is the parent's
//    WM_CTLCOLORSTATIC brush (COLOR_BTNFACE by default); disabled text is grey.
//  - SS_ICON: the creation text names the icon, a number (MAKEINTRESOURCE, as a template's
//    ordinal gives it, or "#N"): the program's icon of that number, else the system's. As on
//    Windows the static takes its icon's size whatever size it was made with (kIconSize at its
//    font's scale, again when the font changes); without an icon it keeps its size and shows
//    its background. STM_SETICON gives it another icon and returns the one before; STM_GETICON.
//  - SS_BLACKRECT, SS_GRAYRECT and SS_WHITERECT fill the control with COLOR_WINDOWFRAME,
//    COLOR_BTNSHADOW and COLOR_WINDOW; SS_BLACKFRAME, SS_GRAYFRAME and SS_WHITEFRAME draw a
//    border one pixel wide (at the font's scale) in them and leave the inside as it is.
#pragma once

namespace starlume {

void RegisterStaticClass();

}  // namespace starlume
