#include "CJpegErrorTrap.h"

#include <windows.h>

#include <cstring>

CJpegErrorTrap::CJpegErrorTrap(const char* who) : m_who(who ? who : "libjpeg")
{
    memset(&m_hook.pub, 0, sizeof m_hook.pub);
    m_hook.trap = this;
    m_error[0] = '\0';
    m_warning[0] = '\0';
}

CJpegErrorTrap* CJpegErrorTrap::Of(j_common_ptr info)
{
    return reinterpret_cast<Hook*>(info->err)->trap;
}

jpeg_error_mgr* CJpegErrorTrap::Install()
{
    jpeg_std_error(&m_hook.pub);
    m_hook.pub.error_exit = ErrorExit;
    m_hook.pub.output_message = OutputMessage;
    m_error[0] = '\0';
    m_warning[0] = '\0';
    return &m_hook.pub;
}

// libjpeg's error exit must never return into libjpeg: it jumps back to the
// call that started the work.
void CJpegErrorTrap::ErrorExit(j_common_ptr info)
{
    CJpegErrorTrap* trap = Of(info);
    (*info->err->format_message)(info, trap->m_error);
    char line[JMSG_LENGTH_MAX + 64];
    snprintf(line, sizeof line, "%s: libjpeg refused the picture: %s\n", trap->m_who,
             trap->m_error);
    ::OutputDebugStringA(line);
    longjmp(trap->back, 1);
}

// libjpeg's own emitter hands out the first warning only (and trace lines,
// which stay off): its text is kept for Finish instead of going to stderr.
void CJpegErrorTrap::OutputMessage(j_common_ptr info)
{
    CJpegErrorTrap* trap = Of(info);
    if (trap->m_warning[0] == '\0')
        (*info->err->format_message)(info, trap->m_warning);
}

bool CJpegErrorTrap::Finish(const char* picture) const
{
    if (m_hook.pub.num_warnings <= 0)
        return false;
    char line[JMSG_LENGTH_MAX + 256];
    snprintf(line, sizeof line, "%s: libjpeg warned %ld time(s) on %s, first: %s\n", m_who,
             m_hook.pub.num_warnings, picture ? picture : "a picture",
             m_warning[0] ? m_warning : "(no text)");
    ::OutputDebugStringA(line);
    return true;
}
