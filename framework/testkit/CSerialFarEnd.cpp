#include "CSerialFarEnd.h"

#include <cstdio>

namespace {
std::string SystemError(const char* what, DWORD error)
{
    return std::string(what) + " failed (system error " + std::to_string(error) + ")";
}
} // namespace

CSerialFarEnd::~CSerialFarEnd()
{
    if (m_port != INVALID_HANDLE_VALUE)
        CloseHandle(m_port);
}

HANDLE CSerialFarEnd::OpenPort(int port, std::string* why)
{
    const std::string name = "\\\\.\\COM" + std::to_string(port);
    HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *why = SystemError(("opening " + name.substr(4)).c_str(), GetLastError());
        return handle;
    }
    DCB dcb = {};
    dcb.DCBlength = sizeof dcb;
    COMMTIMEOUTS timeouts = {};
    timeouts.ReadIntervalTimeout = MAXDWORD; // reads return what has arrived
    timeouts.WriteTotalTimeoutConstant = 5000;
    bool ready = GetCommState(handle, &dcb) != FALSE;
    if (ready) {
        dcb.BaudRate = CBR_9600;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = TRUE;
        dcb.fOutX = dcb.fInX = FALSE;
        ready = SetCommState(handle, &dcb) && SetCommTimeouts(handle, &timeouts);
    }
    if (!ready) {
        *why = SystemError(("setting up " + name.substr(4)).c_str(), GetLastError());
        CloseHandle(handle);
        return INVALID_HANDLE_VALUE;
    }
    PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR);
    return handle;
}

bool CSerialFarEnd::Open()
{
    m_why.clear();
    m_port = OpenPort(FAR_PORT, &m_why);
    if (m_port == INVALID_HANDLE_VALUE)
        return false;
    // Whatever an earlier test left on the line.
    ReadNow();
    HANDLE nearEnd = OpenPort(NEAR_PORT, &m_why);
    if (nearEnd == INVALID_HANDLE_VALUE)
        return false;
    // What an earlier test's far end wrote and no camera read.
    uint8_t old[512];
    DWORD read = 0;
    while (ReadFile(nearEnd, old, sizeof old, &read, nullptr) && read > 0) {}
    const std::vector<uint8_t> probe = {0x5A, 0x00, 0xA5, 0xFF};
    DWORD written = 0;
    const bool sent = WriteFile(nearEnd, probe.data(), (DWORD)probe.size(), &written, nullptr) &&
                      written == probe.size();
    const DWORD error = GetLastError();
    CloseHandle(nearEnd);
    if (!sent) {
        m_why = SystemError("writing the probe to COM2", error);
        return false;
    }
    const std::vector<uint8_t> got = Read(probe.size(), 30000);
    if (got != probe) {
        m_why = "the probe written to COM2 arrived on COM8 as \"" + Hex(got) + "\", not \"" +
                Hex(probe) + "\"";
        return false;
    }
    return true;
}

size_t CSerialFarEnd::Queued()
{
    DWORD errors = 0;
    COMSTAT stat = {};
    if (m_port == INVALID_HANDLE_VALUE || !ClearCommError(m_port, &errors, &stat))
        return 0;
    return stat.cbInQue;
}

std::vector<uint8_t> CSerialFarEnd::ReadNow()
{
    std::vector<uint8_t> bytes;
    if (m_port == INVALID_HANDLE_VALUE)
        return bytes;
    uint8_t buffer[512];
    DWORD read = 0;
    while (ReadFile(m_port, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    return bytes;
}

std::vector<uint8_t> CSerialFarEnd::Read(size_t count, DWORD timeoutMs)
{
    std::vector<uint8_t> bytes = ReadNow();
    const DWORD start = GetTickCount();
    while (bytes.size() < count && GetTickCount() - start < timeoutMs) {
        Sleep(Queued() ? 0 : 20);
        const std::vector<uint8_t> more = ReadNow();
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    return bytes;
}

bool CSerialFarEnd::Write(const std::vector<uint8_t>& bytes)
{
    DWORD written = 0;
    return m_port != INVALID_HANDLE_VALUE &&
           WriteFile(m_port, bytes.data(), (DWORD)bytes.size(), &written, nullptr) &&
           written == bytes.size();
}

std::string CSerialFarEnd::Hex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char two[3];
    for (uint8_t b : bytes) {
        snprintf(two, sizeof two, "%02X", b);
        text += two;
    }
    return text;
}

std::vector<uint8_t> CSerialFarEnd::FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back((uint8_t)strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    return bytes;
}
