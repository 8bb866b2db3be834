// DesktopHold: proves that the virtual display has a desktop that windows can
// be made on, and keeps it open while the test or main-job environment lives.
//
//   DesktopHold.exe           proves the desktop, prints "ready explorer <pid>",
//                             then stays until the desktop's explorer ends
//                             (it then prints "lost: ..." and ends with 3) or
//                             the environment's wineserver ends it
//   DesktopHold.exe --probe   proves the desktop, prints "ready ..." and ends
//                             with 0, or prints "no desktop: ..." and ends
//                             with 1
//
// Wine closes a desktop a few seconds after the last program on it ends, and
// the next program that opens a window starts the desktop again and waits up
// to ten seconds for it, once at its first window and once more as it ends. A
// program that starts while the old desktop is still closing can wait far
// longer. One program that stays on the desktop for the whole run keeps it
// open, so every test and client meets a desktop that is already there.
//
// The desktop's explorer process draws the desktop and tells every program
// which display driver to load. When it is gone, or was too slow to start on
// a busy machine, a program still gets a desktop window and message-only
// windows, but every real window it creates fails. So the proof is a real
// top-level window on the desktop, and the explorer process that owns the
// desktop window found alive.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// The explorer process that owns the desktop window, opened for waiting on;
// null with the reason printed when there is no desktop to make windows on.
HANDLE proveDesktop()
{
    HWND desktop = GetDesktopWindow();
    if (!desktop) {
        std::printf("no desktop: there is no desktop window (error %lu)\n", GetLastError());
        return nullptr;
    }
    HWND probe = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "DesktopHold", WS_POPUP, 0, 0, 1, 1,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!probe) {
        std::printf("no desktop: a top-level window could not be created (error %lu); "
                    "the desktop's explorer process did not start\n",
                    GetLastError());
        return nullptr;
    }
    const bool onDesktop = GetAncestor(probe, GA_PARENT) == desktop;
    DestroyWindow(probe);
    if (!onDesktop) {
        std::printf("no desktop: a top-level window was not placed on the desktop\n");
        return nullptr;
    }
    DWORD explorerId = 0;
    GetWindowThreadProcessId(desktop, &explorerId);
    if (!explorerId || explorerId == GetCurrentProcessId()) {
        std::printf("no desktop: no explorer process owns the desktop window\n");
        return nullptr;
    }
    HANDLE explorer = OpenProcess(SYNCHRONIZE, FALSE, explorerId);
    if (!explorer) {
        std::printf("no desktop: the desktop's explorer process %lu is gone (error %lu)\n",
                    explorerId, GetLastError());
        return nullptr;
    }
    if (WaitForSingleObject(explorer, 0) != WAIT_TIMEOUT) {
        std::printf("no desktop: the desktop's explorer process %lu has ended\n", explorerId);
        CloseHandle(explorer);
        return nullptr;
    }
    std::printf("ready explorer %lu\n", explorerId);
    std::fflush(stdout);
    return explorer;
}

} // namespace

int main(int argc, char** argv)
{
    const bool probeOnly = argc > 1 && std::strcmp(argv[1], "--probe") == 0;
    if (argc > 1 && !probeOnly) {
        std::printf("DesktopHold: unknown argument %s (only --probe)\n", argv[1]);
        return 2;
    }
    HANDLE explorer = proveDesktop();
    if (!explorer) {
        std::fflush(stdout);
        return 1;
    }
    if (probeOnly) {
        CloseHandle(explorer);
        return 0;
    }
    // A window of the program's own keeps the desktop open (message-only: no
    // test ever meets it on the screen).
    HWND hold = CreateWindowExA(0, "STATIC", "DesktopHold", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (!hold) {
        std::printf("lost: the holding window could not be created (error %lu)\n", GetLastError());
        std::fflush(stdout);
        return 3;
    }
    for (;;) {
        DWORD woke = MsgWaitForMultipleObjects(1, &explorer, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) {
            std::printf("lost: the desktop's explorer process ended\n");
            std::fflush(stdout);
            return 3;
        }
        if (woke != WAIT_OBJECT_0 + 1) {
            std::printf("lost: waiting for the desktop's explorer process failed (error %lu)\n",
                        GetLastError());
            std::fflush(stdout);
            return 3;
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return 0;
            DispatchMessageA(&msg);
        }
    }
}
