#pragma once
#include "afxwin.h"

#include <functional>
#include <vector>

struct IPicture;

// A page background: a picture file (any format the system's picture loader
// reads) loaded from its bytes or from a file, measured and drawn. The bytes
// come from documents and peers: only a picture whose head is whole and
// agrees with its length reaches the system's loader, and a fault inside
// that loader or its drawing costs the picture, not the program.
class CWBPicture
{
public:
    CWBPicture();
    ~CWBPicture();

    // Kinds of picture the loader is handed.
    enum Kind { KIND_NONE, KIND_BMP, KIND_JPEG, KIND_GIF, KIND_ICON, KIND_WMF, KIND_EMF };
    // What a head says of its picture: the size in pixels it claims (none
    // for metafiles, which are drawn at the size asked), and whether its
    // bytes are too few to code that many pixels.
    struct Head
    {
        SIZE claimed = {0, 0};
        bool holdsTooLittle = false;
    };
    // A picture claiming more pixels than this is refused unseen.
    static const ULONGLONG kMaxClaimedPixels = 8192ull * 8192;
    // No drawing makes a bitmap or decodes a picture of more pixels.
    static const ULONGLONG kMaxDrawnPixels = 2048ull * 2048;
    // The kind of picture the bytes hold when their head is whole and agrees
    // with their length; KIND_NONE for anything else.
    static Kind Examine(const void* bytes, DWORD length, Head* head = NULL);
    // The file begins as a JPEG does (its first three bytes only).
    static BOOL IsJpegFile(LPCTSTR lpszPath);
    // Pictures refused by Examine, and loads or drawings a fault ended, in
    // this process so far.
    static LONG RefusedCount();
    static LONG FaultCount();

    BOOL Load(const void* bytes, DWORD length);
    BOOL LoadFile(LPCTSTR lpszPath);
    BOOL IsLoaded() const { return m_picture != NULL || !m_jpeg.empty(); }
    // A JPEG is loaded: RenderPixels draws it, on any thread.
    BOOL HoldsJpeg() const { return !m_jpeg.empty(); }
    // The last Load refused a whole picture for the size it claims.
    BOOL IsTooLarge() const { return m_tooLarge; }
    // In pixels at the screen's resolution.
    SIZE GetPixelSize() const;
    // Stretches the picture over a white bitmap compatible with pDC, of cx x
    // cy or, when that is over the pixel budget, of the largest size of the
    // same shape within it (its size in *pMade); FALSE (and no bitmap)
    // without a picture.
    BOOL Render(CDC* pDC, int cx, int cy, CBitmap& bitmap, SIZE* pMade = NULL) const;
    // The last Render drew the picture with fewer pixels than asked for.
    BOOL WasReduced() const { return m_reduced; }
    // For a JPEG, on any thread (no window, no device of the caller's): the
    // picture stretched over cx x cy, or over the size Fit gives, as
    // top-down rows of 32-bit blue-green-red-unused pixels of *made;
    // *reduced when they hold fewer pixels than asked for. FALSE for another
    // kind, a picture libjpeg refuses, or when cancelled said so.
    BOOL RenderPixels(int cx, int cy, std::vector<DWORD>* pixels, SIZE* made, BOOL* reduced,
                      const std::function<bool()>& cancelled = std::function<bool()>()) const;
    // cx x cy, or the same shape in the pixels a drawing may make (and
    // *reduced set) when it needs more.
    static SIZE Fit(int cx, int cy, BOOL* reduced);
    // Makes a bitmap of pixels as RenderPixels made them, for drawing on pDC.
    static BOOL MakeBitmap(CDC* pDC, const std::vector<DWORD>& pixels, SIZE made, CBitmap& bitmap);
    // Draws a bitmap Render made (of size made) over cx x cy at pDC's
    // origin; a reduced one is stretched over the part that shows only.
    static void Show(CDC* pDC, CBitmap& bitmap, SIZE made, int cx, int cy);

private:
    CWBPicture(const CWBPicture&) = delete;
    CWBPicture& operator=(const CWBPicture&) = delete;
    void Release();
    // After a fault: the picture is dropped (not released), counted and
    // logged.
    void Forget(DWORD code, const char* where) const;

    mutable IPicture* m_picture;
    // A JPEG is kept as its bytes and decoded at the size it is drawn.
    std::vector<BYTE> m_jpeg;
    SIZE m_jpegSize;
    BOOL m_tooLarge;
    mutable BOOL m_reduced;
};
