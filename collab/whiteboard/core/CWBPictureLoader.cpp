// The framework's headers come before the system's.
#include "CWBPicture.h"

#include "CWBPictureLoader.h"

#include "CScopedLock.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

LONG g_started = 0;
LONG g_drawn = 0;
LONG g_cancelled = 0;

// The whole file; false when it cannot be read.
bool ReadFileBytes(const std::string& path, std::vector<BYTE>* bytes)
{
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    bool read = ::GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < 0x7FFFFFFF;
    if (read) {
        bytes->resize((size_t)size.QuadPart);
        DWORD got = 0;
        read = ::ReadFile(file, bytes->data(), (DWORD)bytes->size(), &got, NULL) &&
               got == bytes->size();
    }
    ::CloseHandle(file);
    return read;
}

} // namespace

CWBPictureLoader::CWBPictureLoader(CWBPictureCache& cache)
    : CNamedThread("WB picture loader"), m_cache(cache)
{
    ::InitializeCriticalSection(&m_lock);
    m_wake = ::CreateEventA(NULL, FALSE, FALSE, NULL);
}

CWBPictureLoader::~CWBPictureLoader()
{
    {
        CScopedLock hold(&m_lock);
        m_stop = true;
        ::InterlockedExchange(&m_ticket, 0);
    }
    if (m_wake)
        ::SetEvent(m_wake);
    Stop();
    if (m_wake)
        ::CloseHandle(m_wake);
    ::DeleteCriticalSection(&m_lock);
}

LONG CWBPictureLoader::StartedCount() { return ::InterlockedCompareExchange(&g_started, 0, 0); }

LONG CWBPictureLoader::DrawnCount() { return ::InterlockedCompareExchange(&g_drawn, 0, 0); }

LONG CWBPictureLoader::CancelledCount() { return ::InterlockedCompareExchange(&g_cancelled, 0, 0); }

bool CWBPictureLoader::IsCurrent(UINT ticket) const
{
    return (UINT)::InterlockedCompareExchange(const_cast<volatile LONG*>(&m_ticket), 0, 0) ==
           ticket;
}

UINT CWBPictureLoader::Request(const CWBPictureCache::Key& key, HWND hwnd, UINT msg)
{
    return Ask(key, nullptr, hwnd, msg);
}

UINT CWBPictureLoader::Request(const CWBPictureCache::Key& key, std::vector<BYTE>&& bytes,
                               HWND hwnd, UINT msg)
{
    return Ask(key, &bytes, hwnd, msg);
}

UINT CWBPictureLoader::Ask(const CWBPictureCache::Key& key, std::vector<BYTE>* bytes, HWND hwnd,
                           UINT msg)
{
    if (!m_wake || !Start()) {
        ::OutputDebugStringA("CWBPictureLoader: the picture thread did not start\n");
        return 0;
    }
    UINT ticket;
    {
        CScopedLock hold(&m_lock);
        try {
            m_key = key;
        } catch (const std::bad_alloc&) {
            ::OutputDebugStringA("CWBPictureLoader: no memory for the request\n");
            return 0;
        }
        // Never 0, which stands for no request.
        m_lastTicket = m_lastTicket == 0x7FFFFFFF ? 1 : m_lastTicket + 1;
        ticket = (UINT)m_lastTicket;
        ::InterlockedExchange(&m_ticket, (LONG)ticket);
        m_pending = true;
        m_haveBytes = bytes != nullptr;
        if (bytes)
            m_bytes = std::move(*bytes);
        else
            std::vector<BYTE>().swap(m_bytes);
        m_hwnd = hwnd;
        m_msg = msg;
        m_doneTicket = 0;
        m_done = Result();
    }
    ::SetEvent(m_wake);
    return ticket;
}

bool CWBPictureLoader::Take(UINT ticket, Result* result)
{
    CScopedLock hold(&m_lock);
    if (ticket == 0 || ticket != m_doneTicket || !IsCurrent(ticket))
        return false;
    *result = m_done;
    m_done = Result();
    m_doneTicket = 0;
    return true;
}

void CWBPictureLoader::Cancel()
{
    CScopedLock hold(&m_lock);
    ::InterlockedExchange(&m_ticket, 0);
    m_pending = false;
    std::vector<BYTE>().swap(m_bytes);
    m_haveBytes = false;
    m_doneTicket = 0;
    m_done = Result();
}

CWBPictureLoader::Result CWBPictureLoader::Draw(const CWBPictureCache::Key& key,
                                                std::vector<BYTE>* given, UINT ticket)
{
    Result result;
    // Another board may have drawn it meanwhile.
    if ((result.picture = m_cache.Find(key))) {
        result.outcome = outcomeShown;
        return result;
    }
    ::InterlockedIncrement(&g_started);
    std::vector<BYTE> bytes;
    if (given)
        bytes.swap(*given);
    else if (!ReadFileBytes(key.path, &bytes)) {
        ::OutputDebugStringA("CWBPictureLoader: the page picture's file could not be read\n");
        return result;
    }
    // Other kinds go through the system's picture code, which stays on the
    // window's thread.
    if (CWBPicture::Examine(bytes.data(), (DWORD)bytes.size()) != CWBPicture::KIND_JPEG) {
        result.outcome = outcomeOther;
        return result;
    }
    CWBPicture picture;
    if (!picture.Load(bytes.data(), (DWORD)bytes.size())) {
        result.outcome = picture.IsTooLarge() ? outcomeRefused : outcomeFailed;
        return result;
    }
    std::vector<BYTE>().swap(bytes);
    auto drawn = std::make_shared<CWBPictureCache::Picture>();
    if (!picture.RenderPixels(key.cx, key.cy, &drawn->pixels, &drawn->made, &drawn->reduced,
                              [this, ticket] { return !IsCurrent(ticket); })) {
        if (!IsCurrent(ticket))
            ::InterlockedIncrement(&g_cancelled);
        return result;
    }
    ::InterlockedIncrement(&g_drawn);
    m_cache.Add(key, drawn);
    result.outcome = outcomeShown;
    result.picture = drawn;
    return result;
}

uint32_t CWBPictureLoader::Run()
{
    for (;;) {
        ::WaitForSingleObject(m_wake, INFINITE);
        CWBPictureCache::Key key;
        std::vector<BYTE> bytes;
        bool haveBytes;
        UINT ticket;
        {
            CScopedLock hold(&m_lock);
            if (m_stop)
                return 0;
            if (!m_pending)
                continue;
            m_pending = false;
            // Moved, never copied: nothing here may throw.
            key = std::move(m_key);
            bytes.swap(m_bytes);
            haveBytes = m_haveBytes;
            ticket = (UINT)m_ticket;
        }
        Result result;
        try {
            result = Draw(key, haveBytes ? &bytes : nullptr, ticket);
        } catch (const std::exception& e) {
            char line[200];
            snprintf(line, sizeof line, "CWBPictureLoader: drawing the page picture failed: %s\n",
                     e.what());
            ::OutputDebugStringA(line);
            result = Result();
        }
        CScopedLock hold(&m_lock);
        // Cancelled or replaced meanwhile: nobody waits for this one.
        if (m_stop || !IsCurrent(ticket))
            continue;
        m_doneTicket = ticket;
        m_done = result;
        if (!::PostMessageA(m_hwnd, m_msg, ticket, 0))
            ::OutputDebugStringA("CWBPictureLoader: the window is gone before its picture\n");
    }
}
