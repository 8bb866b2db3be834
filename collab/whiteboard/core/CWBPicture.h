#pragma once
#include "afxwin.h"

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
    // The kind of picture the bytes hold when their head is whole and agrees
    // with their length; KIND_NONE for anything else.
    static Kind Examine(const void* bytes, DWORD length);
    // Pictures refused by Examine, and loads or drawings a fault ended, in
    // this process so far.
    static LONG RefusedCount();
    static LONG FaultCount();

    BOOL Load(const void* bytes, DWORD length);
    BOOL LoadFile(LPCTSTR lpszPath);
    BOOL IsLoaded() const { return m_picture != NULL; }
    // In pixels at the screen's resolution.
    SIZE GetPixelSize() const;
    // Stretches the picture over a white cx x cy bitmap compatible with pDC;
    // FALSE (and no bitmap) without a picture.
    BOOL Render(CDC* pDC, int cx, int cy, CBitmap& bitmap) const;

private:
    CWBPicture(const CWBPicture&) = delete;
    CWBPicture& operator=(const CWBPicture&) = delete;
    void Release();
    // After a fault: the picture is dropped (not released), counted and
    // logged.
    void Forget(DWORD code, const char* where) const;

    mutable IPicture* m_picture;
};
