#include "CLogCapture.h"

#include <windows.h>

#include <cstdio>

CLogCapture::CLogCapture(CLogFile& log, const char* name)
    : m_log(log), m_formerFlags(log.GetFlags())
{
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    m_path = std::string(folder) + name;
    if (log.GetFileName())
        m_formerFile = log.GetFileName();
    m_log.SetFile(m_path.c_str(), 0);
    m_log.SetFlags(m_formerFlags | CLogFile::LOG_FILE);
}

CLogCapture::~CLogCapture()
{
    if (!m_formerFile.empty()) {
        m_log.SetFile(m_formerFile.c_str(), 1);
        m_log.SetFlags(m_formerFlags);
    } else {
        // A log that had no file writes to none again.
        m_log.SetFlags(m_formerFlags & ~CLogFile::LOG_FILE);
    }
    DeleteFileA(m_path.c_str());
    DeleteFileA((m_path + ".bak").c_str());
}

std::string CLogCapture::Text() const
{
    std::string text;
    if (FILE* f = fopen(m_path.c_str(), "rb")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, got);
        fclose(f);
    }
    return text;
}

std::string CLogCapture::TakeNew()
{
    std::string text = Text();
    std::string fresh = m_taken <= text.size() ? text.substr(m_taken) : std::string();
    m_taken = text.size();
    return fresh;
}
