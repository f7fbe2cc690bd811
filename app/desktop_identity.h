#pragma once

// The program's identity on the desktop, set once after the application object is constructed:
// - the desktop entry that its windows belong to, io.github.shisoku.Shisoku.desktop, by which
//   window managers, Wayland compositors and desktop portals match them to the menu entry and
//   take its icon from the icon theme;
// - the icon of its windows (_NET_WM_ICON, for the title bar and the window switcher): the
//   renderings of the program's drawing, 16 to 64 pixels, built into it as pixels, so that no
//   image is decoded at start-up (a PNG's reader also loads Qt's image format plug-ins). The
//   icon theme is not asked: looking it up costs a third of the program's start-up (Qt parses
//   hicolor's index.theme through QSettings), and the theme's copy is the same drawing.
void SetDesktopIdentity();
