#pragma once
#include <windows.h>

#include <list>
#include <memory>
#include <string>

struct fetch;

// The HTML engine's fetcher of file paths and HTTP addresses: each fetch
// reads on a worker thread (files directly, HTTP through the platform's
// internet functions) and the core's poll hands what arrived to the core on
// the page's thread. A fetch whose server sends nothing for longer than the
// time limit, or that brings more than the size limit, ends with an error
// the page shows.
class CNetsurfFetcher
{
public:
    // The longest one poll hands arrived data to the core (one chunk,
    // up to 64 KB, is not cut: the core keeps it, and its users, a page
    // parsing it, hear of it 1 KB at a time in timed work of their own).
    enum : DWORD { POLL_BUDGET_MS = 30 };

    static CNetsurfFetcher& Get();

    // Whether what a page at referer names (a frame, a picture, a style
    // sheet, a link) may be loaded; referer empty: the user's own
    // navigation, which opens anything. A page that came over the network
    // loads no local file (file: addresses name paths of this machine and
    // shares of others): it is refused and the log says so.
    static bool MayLoad(const std::string& url, const std::string& referer);

    // Limits of every fetch from now on (defaults: 20 s, 16 MB).
    void SetLimits(DWORD timeoutMs, size_t maxBytes);
    DWORD GetTimeout() const { return m_timeout; }
    size_t GetMaxBytes() const { return m_maxBytes; }

    // The core's fetcher operations (see NetsurfGlue.h).
    void* Setup(fetch* parent, const char* url, bool only2xx, const char* post,
                const char** headers);
    bool Start(void* item);
    void Abort(void* item);
    void Free(void* item);
    void Poll();

    struct JOB;
    struct ITEM;

private:
    CNetsurfFetcher() = default;
    bool Deliver(ITEM& item, DWORD start);

    std::list<ITEM*> m_items;
    DWORD m_timeout = 20000;
    size_t m_maxBytes = 16u << 20;
};
