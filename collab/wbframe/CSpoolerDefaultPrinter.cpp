#include "CSpoolerDefaultPrinter.h"

#include <winspool.h>

#include <string>
#include <vector>

namespace {
void BroadcastPrinterChange(const char* section)
{
    DWORD_PTR result = 0;
    ::SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, (LPARAM)section, SMTO_NORMAL, 1000,
                          &result);
}
} // namespace

int CSpoolerDefaultPrinter::Switch(const char* lpszName, int* ok)
{
    BOOL result = FALSE;
    if (ok)
        *ok = FALSE;
    if (!lpszName || !*lpszName)
        return FALSE;
    OSVERSIONINFOA os = {sizeof os};
    if (!::GetVersionExA(&os))
        return FALSE;
    if (os.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS || os.dwMajorVersion < 5) {
        HANDLE printer = NULL;
        if (!::OpenPrinterA((LPSTR)lpszName, &printer, NULL))
            return FALSE;
        DWORD needed = 0;
        ::GetPrinterA(printer, 2, NULL, 0, &needed);
        std::vector<BYTE> info(needed ? needed : 1);
        if (needed && ::GetPrinterA(printer, 2, info.data(), needed, &needed)) {
            PRINTER_INFO_2A* pi = (PRINTER_INFO_2A*)info.data();
            if (os.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
                pi->Attributes |= PRINTER_ATTRIBUTE_DEFAULT;
                result = ::SetPrinterA(printer, 2, info.data(), 0);
                if (result)
                    BroadcastPrinterChange("windows");
            } else if (pi->pDriverName && pi->pPortName) {
                std::string device =
                    std::string(lpszName) + "," + pi->pDriverName + "," + pi->pPortName;
                result = ::WriteProfileStringA("windows", "device", device.c_str());
                if (result)
                    BroadcastPrinterChange(NULL);
            }
        }
        ::ClosePrinter(printer);
    } else {
        result = ::SetDefaultPrinterA(lpszName);
        if (result)
            BroadcastPrinterChange(NULL);
    }
    if (ok)
        *ok = result;
    return result;
}
