#include "CDebugOutputCapture.h"

#include <cstring>

#ifndef DBG_PRINTEXCEPTION_C
#define DBG_PRINTEXCEPTION_C 0x40010006
#endif

namespace {
CDebugOutputCapture* volatile g_capture = NULL;
} // namespace

CDebugOutputCapture::CDebugOutputCapture()
{
    ::InitializeCriticalSection(&m_lock);
    if (::InterlockedCompareExchangePointer((void* volatile*)&g_capture, this, NULL) != NULL)
        return;
    m_handler = ::AddVectoredExceptionHandler(1, Handler);
    if (!m_handler)
        g_capture = NULL;
}

CDebugOutputCapture::~CDebugOutputCapture()
{
    if (m_handler) {
        ::RemoveVectoredExceptionHandler(m_handler);
        g_capture = NULL;
    }
    ::DeleteCriticalSection(&m_lock);
}

LONG CALLBACK CDebugOutputCapture::Handler(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    CDebugOutputCapture* self = g_capture;
    if (self && record->ExceptionCode == DBG_PRINTEXCEPTION_C && record->NumberParameters >= 2) {
        const char* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
        const size_t length = (size_t)record->ExceptionInformation[0];
        if (text && length > 0) {
            std::string line(text, strnlen(text, length));
            ::EnterCriticalSection(&self->m_lock);
            self->m_lines.push_back(line);
            ::LeaveCriticalSection(&self->m_lock);
        }
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

std::vector<std::string> CDebugOutputCapture::Lines() const
{
    ::EnterCriticalSection(&m_lock);
    std::vector<std::string> lines = m_lines;
    ::LeaveCriticalSection(&m_lock);
    return lines;
}

int CDebugOutputCapture::Count(const char* text) const
{
    int count = 0;
    for (const std::string& line : Lines())
        count += line.find(text) != std::string::npos;
    return count;
}
