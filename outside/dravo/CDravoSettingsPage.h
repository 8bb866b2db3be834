#pragma once
#include <windows.h>

#include <string>

#include "Dravo.h"

// The engine's own settings page of an open capture: a modal window that
// lists what the synthetic camera runs with (device, source, picture size,
// frame rate and target rate) until the user closes it.
class CDravoSettingsPage
{
public:
    // The page's text for these settings.
    static std::string Text(const DRAVO_CAPTURE_PARAMS& params, const char* device,
                            const char* source);
    // Shows the page over owner (may be null) and returns once it is closed;
    // false when the window could not be shown.
    static bool Show(HWND owner, const DRAVO_CAPTURE_PARAMS& params, const char* device,
                     const char* source);

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};
