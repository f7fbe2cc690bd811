#pragma once
// What the window tells a screen reader beyond what Qt's widgets tell it of themselves, for the
// whole process: Qt presents a QWidget of its own as a client area (on AT-SPI a filler), whether
// it is a window or not, where its QMainWindow and QDialog are frames.

// Has Qt present every TForm1 as a frame, and on Qt before 6.8 the announcement's carrier
// (announcement.h) as a notification. The application calls it once, before it builds the
// window; calling it again does nothing.
void InstallAccessibleInterfaces();
