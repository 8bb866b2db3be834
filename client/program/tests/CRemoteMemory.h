#pragma once
// A block of memory in another process, for the control messages whose
// answers travel through a pointer (tab items, header items, tool-bar
// buttons): the test writes the request there, the control fills it, the
// test reads it back.
#include <winsock2.h>
#include <windows.h>

#include <cstddef>

class CRemoteMemory
{
public:
    // Memory in the process that owns wnd; empty (Ok() false) when that
    // process cannot be opened.
    CRemoteMemory(HWND wnd, size_t size);
    ~CRemoteMemory();
    CRemoteMemory(const CRemoteMemory&) = delete;
    CRemoteMemory& operator=(const CRemoteMemory&) = delete;

    bool Ok() const { return m_address != nullptr; }
    // Its address in the other process (for a message's parameter).
    LPARAM Address(size_t offset = 0) const { return (LPARAM)((char*)m_address + offset); }
    bool Write(const void* data, size_t size, size_t offset = 0);
    bool Read(void* data, size_t size, size_t offset = 0) const;

private:
    HANDLE m_process = nullptr;
    void* m_address = nullptr;
    size_t m_size = 0;
};
