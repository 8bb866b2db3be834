#include "CDravoSettingsPage.h"

#include "DravoResource.h"

#include <cstdio>

std::string CDravoSettingsPage::Text(const DRAVO_CAPTURE_PARAMS& params, const char* device,
                                     const char* source)
{
    char text[512];
    snprintf(text, sizeof text,
             "Device: %s\r\nSource: %s\r\nPicture size: %d x %d\r\nFrame rate: %d per "
             "second\r\nTarget rate: %d kbit/s",
             device, source, (int)params.width, (int)params.height, (int)params.rateValue,
             (int)(params.targetRate / 1000));
    return text;
}

bool CDravoSettingsPage::Show(HWND owner, const DRAVO_CAPTURE_PARAMS& params, const char* device,
                              const char* source)
{
    HMODULE module = NULL;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&CDravoSettingsPage::DialogProc), &module))
        return false;
    std::string text = Text(params, device, source);
    INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_DRAVO_SETTINGS), owner,
                                     DialogProc, reinterpret_cast<LPARAM>(text.c_str()));
    return result != -1 && result != 0;
}

INT_PTR CALLBACK CDravoSettingsPage::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                                LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemTextA(dialog, IDC_DRAVO_SETTINGS_TEXT, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    }
    return FALSE;
}
