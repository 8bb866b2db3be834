#include "CRecordFileHeader.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "RecordFormat.h"
#include "WireReader.h"

bool CRecordFileHeader::Read(IRecordSource& source, std::string* error)
{
    unsigned char raw[REC_HEADER_SIZE];
    if (!source.ReadAt(0, raw, sizeof raw)) {
        *error = "not a recording: the file ends inside its header";
        return false;
    }
    WireReader r(raw, sizeof raw);
    REC_FILE_HEADER header;
    r.Record(header);
    if (memcmp(header.magic, REC_FILE_MAGIC, sizeof header.magic) != 0) {
        *error = "not a recording: the file does not begin with the recording mark";
        return false;
    }
    if (header.version > REC_FILE_VERSION) {
        char text[120];
        snprintf(text, sizeof text, "recording version 0x%08X is newer than this player",
                 static_cast<unsigned>(header.version));
        *error = text;
        return false;
    }
    m_version = header.version;
    m_name.assign(header.name, strnlen(header.name, sizeof header.name));
    m_startTime = header.startTime;
    m_totalTime = header.totalTime;
    return true;
}

std::string CRecordFileHeader::FormatStartTime() const
{
    time_t t = static_cast<time_t>(m_startTime);
    char text[32] = "";
    if (struct tm* local = localtime(&t))
        text[strftime(text, sizeof text, "%Y-%m-%d %H:%M", local)] = '\0';
    return text;
}
