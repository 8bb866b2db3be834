#include "CDispatchContext.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "CLanguageManager.h"
#include "CLogFile.h"
#include "CServerText.h"
#include "CStringTable.h"
#include "CUserTable.h"
#include "IChatPane.h"
#include "IMainWindow.h"
#include "IRecorder.h"

bool CDispatchContext::IsOwn(uint32_t userId) const { return userId == t.login.userId; }

bool CDispatchContext::Recording() const { return t.recorder.IsRecording(); }

int CDispatchContext::UserCount() const { return t.users.GetCount(); }

std::string CDispatchContext::Format(uint32_t textId, const char* argument) const
{
    char format[CLanguageManager::TEXT_SIZE] = {};
    if (t.language) {
        t.language->LoadFormatString(textId, format, sizeof format);
    } else if (const char* own = CStringTable::Find(textId)) {
        strncpy(format, own, sizeof format - 1);
    }
    if (!argument)
        return format;
    char text[CLanguageManager::TEXT_SIZE * 2] = {};
    snprintf(text, sizeof text, format, argument);
    return text;
}

std::string CDispatchContext::CountedText(const unsigned char* bytes, size_t count, size_t capacity)
{
    if (count > capacity - 1)
        count = capacity - 1;
    return CServerText::Take(reinterpret_cast<const char*>(bytes), count);
}

void CDispatchContext::Notice(uint32_t textId, const char* argument) const
{
    t.chat.AddSystemNotice(Format(textId, argument).c_str());
}

void CDispatchContext::Message(uint32_t textId, const char* argument) const
{
    t.mainWindow.ShowMessage(Format(textId, argument).c_str());
}

void CDispatchContext::Log(int level, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    LogToV(t.log, level, format, args);
    va_end(args);
}

void CDispatchContext::LogTo(CLogFile* log, int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogToV(log, level, format, args);
    va_end(args);
}

void CDispatchContext::LogToV(CLogFile* log, int level, const char* format, va_list args)
{
    if (log && level <= log->GetLevel())
        log->WriteV(format, args);
}
