#pragma once
#include <windows.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

// Page pictures drawn for showing, by their file and the size they are shown
// at, for every board of the process: a page shown again, on this board or
// another, is not decoded again. Bounded in bytes: the entry used longest
// ago goes first. Safe on any thread.
class CWBPictureCache
{
public:
    // A file as it stands (its path, size and last writing) shown at cx x cy.
    struct Key
    {
        std::string path;
        ULONGLONG bytes = 0;
        ULONGLONG written = 0;
        int cx = 0;
        int cy = 0;
        bool operator==(const Key& other) const;
    };
    // Top-down rows of 32-bit blue-green-red-unused pixels, made.cx x made.cy
    // (fewer than shown when reduced).
    struct Picture
    {
        std::vector<DWORD> pixels;
        SIZE made = {0, 0};
        BOOL reduced = FALSE;
    };
    typedef std::shared_ptr<const Picture> PicturePtr;

    // Room for three pictures of the most pixels a drawing makes.
    static const size_t kDefaultBytes = 3 * 2048 * 2048 * 4;

    explicit CWBPictureCache(size_t maxBytes = kDefaultBytes);
    ~CWBPictureCache();
    CWBPictureCache(const CWBPictureCache&) = delete;
    CWBPictureCache& operator=(const CWBPictureCache&) = delete;

    // The boards' own.
    static CWBPictureCache& Shared();
    // The key of the file as it stands now; false when it cannot be read.
    static bool KeyOf(LPCTSTR path, int cx, int cy, Key* key);
    // The key of a picture held in memory, shown at cx x cy: name says where
    // it came from, and its length and a hash of its bytes stand for the
    // file's size and last writing.
    static Key KeyOfBytes(const std::string& name, const std::vector<BYTE>& bytes, int cx, int cy);

    PicturePtr Find(const Key& key);
    // A picture larger than the whole bound is not kept.
    void Add(const Key& key, const PicturePtr& picture);
    void Clear();
    size_t Bytes() const;
    size_t Count() const;

private:
    static size_t SizeOf(const Picture& picture);

    mutable CRITICAL_SECTION m_lock;
    // Most recently used first.
    std::list<std::pair<Key, PicturePtr>> m_entries;
    size_t m_bytes = 0;
    size_t m_maxBytes;
};
