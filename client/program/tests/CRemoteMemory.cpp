#include "CRemoteMemory.h"

CRemoteMemory::CRemoteMemory(HWND wnd, size_t size) : m_size(size)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (m_process)
        m_address = VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
}

CRemoteMemory::~CRemoteMemory()
{
    if (m_address)
        VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
    if (m_process)
        CloseHandle(m_process);
}

bool CRemoteMemory::Write(const void* data, size_t size, size_t offset)
{
    SIZE_T done = 0;
    return m_address && offset + size <= m_size &&
           WriteProcessMemory(m_process, (char*)m_address + offset, data, size, &done) &&
           done == size;
}

bool CRemoteMemory::Read(void* data, size_t size, size_t offset) const
{
    SIZE_T done = 0;
    return m_address && offset + size <= m_size &&
           ReadProcessMemory(m_process, (char*)m_address + offset, data, size, &done) &&
           done == size;
}
