#pragma once

// The program's identity on the desktop, set once after the QApplication is constructed:
// - the desktop entry that its windows belong to, io.github.shisoku.Shisoku.desktop, by which
//   Wayland compositors and desktop portals match them to the menu entry;
// - the icon of its windows: io.github.shisoku.Shisoku of the icon theme (the installed hicolor
//   icon, or a user's theme that replaces it), else the renderings built into the program.
void SetDesktopIdentity();
