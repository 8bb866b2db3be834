#include "RecordingEndToEnd.h"

namespace recording_e2e {

HWND WaitForFileBox(HalvernProcess& client)
{
    HWND box = nullptr;
    WaitUntil(
        [&] {
            for (HWND dialog : TopWindows(client, "#32770"))
                if (GetDlgItem(dialog, 0x47C) || GetDlgItem(dialog, 0x480))
                    box = dialog;
            return box != nullptr;
        },
        60000);
    return box;
}
} // namespace recording_e2e
