#pragma once
#include <winsock2.h>
#include <windows.h>

// A window's rectangle moved (and, when larger, cut) so that it lies wholly
// on the work area of the monitor it is most on: popups and dialogs never
// open partly off the screen.
RECT FitOnMonitor(const RECT& rect);
// The same for a popup of the given size that wants to open at (x, y): it
// opens there when it fits, otherwise it is moved back onto the monitor.
RECT FitOnMonitor(int x, int y, int width, int height);
