#include "CWBPictureCache.h"

#include "CScopedLock.h"

bool CWBPictureCache::Key::operator==(const Key& other) const
{
    return cx == other.cx && cy == other.cy && bytes == other.bytes && written == other.written &&
           path == other.path;
}

CWBPictureCache::CWBPictureCache(size_t maxBytes) : m_maxBytes(maxBytes)
{
    ::InitializeCriticalSection(&m_lock);
}

CWBPictureCache::~CWBPictureCache() { ::DeleteCriticalSection(&m_lock); }

CWBPictureCache& CWBPictureCache::Shared()
{
    static CWBPictureCache cache;
    return cache;
}

bool CWBPictureCache::KeyOf(LPCTSTR path, int cx, int cy, Key* key)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!path || !*path || !::GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return false;
    key->path = path;
    key->bytes = (ULONGLONG)data.nFileSizeHigh << 32 | data.nFileSizeLow;
    key->written =
        (ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32 | data.ftLastWriteTime.dwLowDateTime;
    key->cx = cx;
    key->cy = cy;
    return true;
}

CWBPictureCache::Key CWBPictureCache::KeyOfBytes(const std::string& name,
                                                 const std::vector<BYTE>& bytes, int cx, int cy)
{
    // 64-bit FNV-1a.
    ULONGLONG hash = 14695981039346656037ull;
    for (BYTE b : bytes)
        hash = (hash ^ b) * 1099511628211ull;
    Key key;
    key.path = name;
    key.bytes = bytes.size();
    key.written = hash;
    key.cx = cx;
    key.cy = cy;
    return key;
}

size_t CWBPictureCache::SizeOf(const Picture& picture)
{
    return picture.pixels.size() * sizeof(DWORD);
}

CWBPictureCache::PicturePtr CWBPictureCache::Find(const Key& key)
{
    CScopedLock hold(&m_lock);
    for (auto at = m_entries.begin(); at != m_entries.end(); ++at)
        if (at->first == key) {
            m_entries.splice(m_entries.begin(), m_entries, at);
            return m_entries.front().second;
        }
    return PicturePtr();
}

void CWBPictureCache::Add(const Key& key, const PicturePtr& picture)
{
    if (!picture || SizeOf(*picture) > m_maxBytes)
        return;
    CScopedLock hold(&m_lock);
    for (auto at = m_entries.begin(); at != m_entries.end(); ++at)
        if (at->first == key) {
            m_bytes -= SizeOf(*at->second);
            m_entries.erase(at);
            break;
        }
    m_entries.emplace_front(key, picture);
    m_bytes += SizeOf(*picture);
    while (m_bytes > m_maxBytes && m_entries.size() > 1) {
        m_bytes -= SizeOf(*m_entries.back().second);
        m_entries.pop_back();
    }
}

void CWBPictureCache::Clear()
{
    CScopedLock hold(&m_lock);
    m_entries.clear();
    m_bytes = 0;
}

size_t CWBPictureCache::Bytes() const
{
    CScopedLock hold(&m_lock);
    return m_bytes;
}

size_t CWBPictureCache::Count() const
{
    CScopedLock hold(&m_lock);
    return m_entries.size();
}
