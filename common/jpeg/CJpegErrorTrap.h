#pragma once
#include <csetjmp>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

// libjpeg's error handling for one picture, decoded or written: an error
// that ends the work jumps back to the caller's setjmp on back, its text
// kept; warnings (a picture that ends early is finished in grey, say) are
// counted and the first one's text kept, and Finish tells them in one log
// line for the picture rather than one for each.
//
//     CJpegErrorTrap trap("CMyReader");
//     cinfo.err = trap.Install();
//     if (setjmp(trap.back)) { ...destroy cinfo..., trap.Error() says why }
//
// Nothing with a destructor may live between the setjmp and the jump.
class CJpegErrorTrap
{
public:
    // who names the caller in the log lines.
    explicit CJpegErrorTrap(const char* who);
    CJpegErrorTrap(const CJpegErrorTrap&) = delete;
    CJpegErrorTrap& operator=(const CJpegErrorTrap&) = delete;

    // libjpeg's defaults with the trap's exits, for cinfo.err.
    jpeg_error_mgr* Install();

    // The text of the error that jumped back; empty before one.
    const char* Error() const { return m_error; }
    // Warnings libjpeg gave so far, and the first one's text.
    long Warnings() const { return m_hook.pub.num_warnings; }
    const char* FirstWarning() const { return m_warning; }
    // Once the picture is done: one log line naming what libjpeg warned of
    // (the count and the first warning), none when it did not warn. TRUE
    // when a line was written.
    bool Finish(const char* picture) const;

    jmp_buf back;

private:
    static void ErrorExit(j_common_ptr info);
    static void OutputMessage(j_common_ptr info);
    static CJpegErrorTrap* Of(j_common_ptr info);

    // What cinfo.err points at: libjpeg's part first, the trap after it.
    struct Hook
    {
        jpeg_error_mgr pub;
        CJpegErrorTrap* trap;
    };
    Hook m_hook;
    const char* m_who;
    char m_error[JMSG_LENGTH_MAX];
    char m_warning[JMSG_LENGTH_MAX];
};
