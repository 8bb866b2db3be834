#pragma once
#include <cstdint>
#include <string>

#include "IRecordSource.h"

// The header of a recording as the player reads it: the mark and the
// version are checked; the name, the start time and the total time are kept.
class CRecordFileHeader
{
public:
    // False, with the reason in error, for a file that ends inside its
    // header, does not carry the recording mark or is of a newer version.
    bool Read(IRecordSource& source, std::string* error);

    uint32_t Version() const { return m_version; }
    // The name field up to its first NUL, or all 64 bytes when it has none.
    const std::string& Name() const { return m_name; }
    uint32_t StartTime() const { return m_startTime; }
    // 0 in a recording that was never stopped.
    uint32_t TotalTime() const { return m_totalTime; }
    // The start time as local time, "%Y-%m-%d %H:%M".
    std::string FormatStartTime() const;

private:
    uint32_t m_version = 0;
    std::string m_name;
    uint32_t m_startTime = 0;
    uint32_t m_totalTime = 0;
};
