#pragma once
#include "CWBDocument.h"
#include "CWBPictureLoader.h"
#include "CWBTextEdit.h"
#include "WbSettings.h"
#include "afxext.h"

#include <vector>

// One whiteboard document, one page of it shown at a time: the user draws,
// selects, moves, resizes and erases here, and every change becomes a change
// record handed to the settings' callback. Changes of peers come back in
// through ApplyChange.
class CWBView : public CScrollView
{
    DECLARE_DYNCREATE(CWBView)
public:
    enum State {
        stateNone,
        stateDrawIdle,
        stateCreating,
        stateDragHandle,
        stateMoving,
        stateSelectIdle,
        stateSelecting,
        stateEraseIdle,
        stateErasing
    };

    CWBView();
    virtual ~CWBView();

    BOOL CreateView(CWnd* pParent, UINT nID, WB_SETTINGS* pSettings);
    CWBDocument& GetDocument() { return m_doc; }

    // Applies a peer's change record; the number of shapes refused because
    // they would lie beyond the page's coordinate range.
    int ApplyChange(const BYTE* pRecord, UINT nLength);
    BOOL SetCurrentPage(int nPage);
    BOOL SaveDocument(LPCTSTR lpszPath) { return m_doc.Save(lpszPath); }
    // Sends every object of every page, in records below 24576 bytes.
    void SendAllObjects();
    // The add records SendAllObjects sends, for whoever writes them elsewhere.
    std::vector<std::vector<BYTE>> AllObjectRecords();
    void SetEditRight(BOOL bRight);
    // Ends what the current tool was doing and starts the tool afresh.
    void ResetForTool(BOOL bClearSelection);
    void Rescale();
    void ApplyScrollPos(int nPos);
    // Hands every page of the document that carries a background picture
    // to the settings' shown callback.
    void AnnounceBackgrounds();

    DWORD GetDocId() const { return m_dwDocId; }
    const CString& GetTitle() const { return m_strTitle; }
    int GetCurrentPage() const { return m_nCurPage; }
    int GetPageCount() const { return m_doc.GetPageCount(); }
    CSize GetPageSize() const { return CSize(m_nPageWidth, m_nPageHeight); }
    int GetState() const { return m_nState; }
    int GetSelectedCount() const { return m_selection.GetCount(); }
    CDrawObj* GetCurrentObject() const { return m_pCurObj; }
    CWBTextEdit& GetTextEdit() { return m_textEdit; }
    int GetZoomNum() const { return m_nZoomNum; }
    // The page's picture is being drawn on the picture thread: a placeholder
    // shows meanwhile.
    BOOL IsPictureWaiting() const { return m_bPictureWaiting; }

    CPoint ClientToDoc(CPoint pt) const;
    CPoint DocToClient(CPoint pt) const;
    CRect DocToClient(const RECT& rc) const;

    DWORD m_dwStoredId;
    CString m_strTitle;
    DWORD m_dwDocId;
    BOOL m_bOpenedHere;

protected:
    virtual void OnDraw(CDC* pDC);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

    CDrawObj* CreateToolObject(CPoint ptDoc);
    void Commit();
    void CancelCreation();
    void HandleResult(int nResult);
    void EndResize(CPoint ptDoc);
    void EndMove(CPoint ptDoc);
    void SelectInRect(CRect rc, BOOL bCtrl);
    void EraseInRect(CRect rc);
    void DeleteSelection();
    void ClearSelection();
    BOOL IsSelected(CDrawObj* pObj) const;
    void SendRecord(const std::vector<BYTE>& rec);
    void InvalidateDoc(const RECT& rcDoc, BOOL bErase = FALSE);
    void InvalidateObject(CDrawObj* pObj);
    void DrawBackground(CDC* pDC);
    void DrawPictureNotice(CDC* pDC, const CRect& rcShown);
    void DropBackground();
    // Starts the page's JPEG off this thread, or takes it from the cache;
    // FALSE for another kind of picture, drawn here.
    BOOL StartPicture(CDC* pDC, LPCTSTR lpszFile, int cx, int cy);
    void UsePicture(CDC* pDC, const CWBPictureCache::Picture& picture, int cx, int cy);
    void AnnounceShown();
    void UpdateZoom();

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnTextDone(WPARAM, LPARAM);
    afx_msg LRESULT OnPictureReady(WPARAM, LPARAM);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    WB_SETTINGS* m_pSettings;
    CWBDocument m_doc;
    CPtrList m_selection;
    int m_nCurPage;
    int m_nPageWidth;
    int m_nPageHeight;
    int m_nState;
    CDrawObj* m_pCurObj;
    CWBTextEdit m_textEdit;
    int m_nHandle;
    CPoint m_ptStart;
    CPoint m_ptLast;
    CBitmap m_background;
    BOOL m_bBackgroundTried;
    // The size the background was rendered at: another zoom renders it anew,
    // so that it keeps lying under the shapes drawn over it.
    SIZE m_backgroundSize = {0, 0};
    // The bitmap's own size: smaller than the page shown when the picture
    // would need more pixels than a drawing may make.
    SIZE m_backgroundMade = {0, 0};
    enum PictureNotice { noticeNone, noticeRefused, noticeReduced };
    PictureNotice m_pictureNotice = noticeNone;
    // The page showing its picture is told once per showing, not per zoom.
    BOOL m_bAnnounce = TRUE;
    CWBPictureLoader m_loader;
    UINT m_nPictureTicket = 0;
    BOOL m_bPictureWaiting = FALSE;
    // Drawn by the picture thread, made a bitmap at the next painting.
    CWBPictureCache::PicturePtr m_readyPicture;
    // The picture thread found no JPEG: this thread draws it.
    BOOL m_bDrawHere = FALSE;
    BOOL m_bEditRight;
    int m_nZoomNum;
    int m_nZoomDen;
};
