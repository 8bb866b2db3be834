#pragma once
#include "CNamedThread.h"
#include "CWBPictureCache.h"

#include <vector>

// Draws a page's JPEG picture on a thread of its own, so that however long
// the decoding takes the window keeps answering: the window asks for the
// picture of a file at the size it shows it, paints something else
// meanwhile, and is posted a message when the picture is ready (or was
// refused). One request at a time: a new one, or Cancel, drops the one
// before, whose message never comes and whose decoding stops. The worker
// never touches the window but to post to it. Pictures drawn go into the
// cache, so a page shown again is not decoded again.
class CWBPictureLoader : public CNamedThread
{
public:
    enum Outcome {
        outcomeShown,   // picture holds the pixels
        outcomeRefused, // a picture that claims more than it may
        outcomeOther,   // no JPEG: the window draws it itself
        outcomeFailed   // unreadable, undecodable
    };
    struct Result
    {
        Outcome outcome = outcomeFailed;
        CWBPictureCache::PicturePtr picture;
    };

    explicit CWBPictureLoader(CWBPictureCache& cache = CWBPictureCache::Shared());
    // Cancels what is going on and waits for the thread to end.
    ~CWBPictureLoader() override;

    // Asks for the picture of key's file drawn at key's size: when it is
    // done, msg is posted to hwnd with the ticket returned as its wParam.
    // 0 when the thread cannot start.
    UINT Request(const CWBPictureCache::Key& key, HWND hwnd, UINT msg);
    // The same for a picture whose bytes the caller holds (a recording
    // keeps its pictures inside it): they are drawn in place of a file, and
    // key (KeyOfBytes) names them in the cache. On 0 the bytes are left to
    // the caller as they were.
    UINT Request(const CWBPictureCache::Key& key, std::vector<BYTE>&& bytes, HWND hwnd, UINT msg);
    // The result of a ticket whose message came; false for a ticket
    // cancelled or replaced since.
    bool Take(UINT ticket, Result* result);
    // Drops the request waiting or being drawn.
    void Cancel();

    // In this process so far: pictures the loaders began to draw, drew,
    // and whose drawing a cancel ended.
    static LONG StartedCount();
    static LONG DrawnCount();
    static LONG CancelledCount();

    uint32_t Run() override;

private:
    UINT Ask(const CWBPictureCache::Key& key, std::vector<BYTE>* bytes, HWND hwnd, UINT msg);
    Result Draw(const CWBPictureCache::Key& key, std::vector<BYTE>* given, UINT ticket);
    bool IsCurrent(UINT ticket) const;

    CWBPictureCache& m_cache;
    mutable CRITICAL_SECTION m_lock;
    HANDLE m_wake;
    bool m_stop = false;
    // The ticket of the request now wanted; 0 for none.
    volatile LONG m_ticket = 0;
    LONG m_lastTicket = 0;
    bool m_pending = false;
    CWBPictureCache::Key m_key;
    // The picture's bytes when the request brought them; else key's file.
    std::vector<BYTE> m_bytes;
    bool m_haveBytes = false;
    HWND m_hwnd = NULL;
    UINT m_msg = 0;
    UINT m_doneTicket = 0;
    Result m_done;
};
