// The developers' log for the host-native benchmarks: the same class, its
// lines written to the standard error stream (there is no debugger output or
// console to choose here, and the benchmarks name no log file).
#include "CLogFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

CLogFile::CLogFile(uint32_t flags, int32_t level, const char* fileName, uint8_t append)
    : m_level(level)
{
    InitializeCriticalSection(&m_lock);
    if (fileName) {
        m_fileName = strdup(fileName);
        m_append = append;
    }
    SetFlags(flags);
}

CLogFile::~CLogFile()
{
    free(m_fileName);
    DeleteCriticalSection(&m_lock);
}

void CLogFile::SetLevel(int32_t level) { m_level = level; }

void CLogFile::SetFlags(uint32_t flags) { m_flags = flags; }

void CLogFile::SetFile(const char* fileName, uint8_t append)
{
    if (!fileName)
        return;
    free(m_fileName);
    m_fileName = strdup(fileName);
    m_append = append;
}

void CLogFile::OpenFile() {}

void CLogFile::CloseFile() {}

void CLogFile::Emit(const char* text, size_t length) { fwrite(text, 1, length, stderr); }

void CLogFile::Write(int32_t level, const char* format, ...)
{
    if (level > m_level)
        return;
    va_list args;
    va_start(args, format);
    WriteV(format, args);
    va_end(args);
}

void CLogFile::WriteV(const char* format, va_list args)
{
    char line[MAX_LINE + 2];
    int length = vsnprintf(line, sizeof(line), format, args);
    if (length < 0)
        return;
    EnterCriticalSection(&m_lock);
    Emit(line, static_cast<size_t>(length) < sizeof(line) ? static_cast<size_t>(length)
                                                          : sizeof(line) - 1);
    LeaveCriticalSection(&m_lock);
}
