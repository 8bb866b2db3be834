#pragma once
#include <string>

#include "CLogFile.h"

// What one log writes while this object lives, for tests that judge a log
// line: the log writes to a file of its own in the temporary folder (file
// flag on, level untouched); at the end the log goes back to its former
// file and flags and the capture's file is deleted.
class CLogCapture
{
public:
    // name: the capture file's name, unique per test program.
    CLogCapture(CLogFile& log, const char* name);
    ~CLogCapture();
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    // Everything written since the capture began.
    std::string Text() const;
    // What was written since the last call (or the beginning).
    std::string TakeNew();

private:
    CLogFile& m_log;
    std::string m_path;
    std::string m_formerFile;
    uint32_t m_formerFlags;
    size_t m_taken = 0;
};
