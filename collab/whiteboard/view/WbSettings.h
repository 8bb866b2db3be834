#pragma once
#include "afxwin.h"

class CWBView;

// Called by a page view for every change it makes: the record to send.
typedef void (*WB_CHANGE_CALLBACK)(void* pContext, CWBView* pView, const BYTE* pRecord,
                                   UINT nLength);

// Called when a page of a document shows its background picture, and for
// every such page when asked to announce them: the view, the page and the
// picture's file.
typedef void (*WB_SHOWN_CALLBACK)(void* pContext, CWBView* pView, int nPage, LPCTSTR lpszFile);

// Window messages of the whiteboard views.
const UINT WM_WB_TEXT_DONE = 1130;
const UINT WM_WB_SCROLLED = 1635;
// Posted to a page view by its picture thread: the picture of the ticket in
// wParam is ready.
const UINT WM_WB_PICTURE_READY = 1131;

// The drawing settings one whiteboard window shares with all its pages.
struct WB_SETTINGS
{
    WB_SETTINGS();
    ~WB_SETTINGS();
    // Grows the change buffer to at least nLength bytes; FALSE when it
    // cannot (the buffer keeps what it had).
    BOOL Reserve(UINT nLength);

    COLORREF color;
    LOGFONTA font;
    BYTE width;
    BYTE style;
    BYTE fill;
    int zoomNum; // percent; 0 fits the page to the window width
    int zoomDen;
    int tool;
    WB_CHANGE_CALLBACK pfnChange;
    void* pChangeContext;
    WB_SHOWN_CALLBACK pfnShown;
    void* pShownContext;
    CRITICAL_SECTION lock;
    BYTE* pBuffer;
    UINT nCapacity;
    int nScrollPos; // in units of 10 pixels
    BOOL bRuler;
    // Said over a page whose background picture was refused for its size,
    // and over one shown with fewer pixels than it has, in the user's
    // language.
    CString strPictureRefused;
    CString strPictureReduced;

private:
    WB_SETTINGS(const WB_SETTINGS&) = delete;
    WB_SETTINGS& operator=(const WB_SETTINGS&) = delete;
};
