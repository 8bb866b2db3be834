#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The far end of the test environment's serial line (tools/serial-line.py):
// what a program writes to the near port (COM2) arrives here on the far one
// (COM8), and what is written here arrives there, as over a null-modem cable.
// Every desk has its own line. Reads are bounded by a time limit and judge
// the bytes that came, never the time they took.
class CSerialFarEnd
{
public:
    enum { NEAR_PORT = 2, FAR_PORT = 8 };

    CSerialFarEnd() = default;
    ~CSerialFarEnd();
    CSerialFarEnd(const CSerialFarEnd&) = delete;
    CSerialFarEnd& operator=(const CSerialFarEnd&) = delete;

    // Opens the far port (raw, 9600 8N1) and proves the line: a probe
    // written to the near port, opened here for that moment, arrives here.
    // False, with Why() saying what failed (the exact system error), when
    // the environment has no line; the near port must then be free.
    bool Open();
    const std::string& Why() const { return m_why; }

    // Waits until count bytes arrived (at most timeoutMs) and returns what
    // arrived, which may be fewer.
    std::vector<uint8_t> Read(size_t count, DWORD timeoutMs);
    // What has arrived so far, without waiting.
    std::vector<uint8_t> ReadNow();
    // Writes the bytes towards the near port; false when not all went out.
    bool Write(const std::vector<uint8_t>& bytes);

    static std::string Hex(const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> FromHex(const std::string& hex);

private:
    static HANDLE OpenPort(int port, std::string* why);
    size_t Queued();

    HANDLE m_port = INVALID_HANDLE_VALUE;
    std::string m_why;
};
