#pragma once
// The C runtime's thread start, as the worker threads use it (Win32Threads.cpp).
#include "windows.h"

// A thread running start(arg), suspended with CREATE_SUSPENDED until
// ResumeThread; its handle (to close with CloseHandle), or 0 when it cannot
// be made. stackSize 0 is the host's default.
uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned(__stdcall* start)(void*),
                         void* arg, unsigned flags, unsigned* threadId);
