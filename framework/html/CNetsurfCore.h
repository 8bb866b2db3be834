#pragma once
#include <windows.h>

struct gui_window_table;

// The HTML engine's core, started once per process on the first view that
// uses it: the core keeps one page cache, fetch queue and scheduler for all
// views, all on the thread that started it.
class CNetsurfCore
{
public:
    // Starts the core with the views' window table; true when it runs
    // (also on later calls). A core that failed to start is not tried again.
    static bool Start(gui_window_table* windows);
    static bool IsRunning();
    // Hands the core the texts of its own pages anew where they changed
    // (CNetsurfNotices: the user may have chosen another language).
    static void UpdateMessages();
    // The thread the core runs on (views of other threads cannot use it).
    static DWORD Thread();
};
