// The frame's documents: blank boards, files and pictures opened, the
// meeting's stored documents, saving, and pages arriving.
#include "CWBFrame.h"

#include "TextIds.h"
#include "WbFrameLimits.h"

#include <string>
#include <stdio.h>
#include <string.h>
#include <vector>

namespace {
const char* const kPictureExtensions[] = {"bmp", "jpg", "jpeg", "ico", "emf", "cur", "wmf", "gif"};
} // namespace

BOOL CWBFrame::AddDocumentView(CWBView* pView, BOOL bAnnounce)
{
    if (!pView || !m_pViews)
        return FALSE;
    m_tabs.ShowWindow(SW_SHOW);
    m_tabs.AddTab(pView->GetTitle(), pView->GetDocId());
    m_tabs.SelectTab(pView->GetDocId());
    m_pViews->Activate(pView->GetDocId());
    UpdatePageTexts();
    if (!bAnnounce)
        return TRUE;
    BYTE uploadFlag = 0;
    std::string stored;
    const int backgrounds = pView->GetDocument().CountBackgrounds();
    if (backgrounds > 0 && m_transfers) {
        std::vector<LPCTSTR> paths(backgrounds);
        pView->GetDocument().GetBackgroundPaths(paths.data(), backgrounds);
        if (!m_transfers->StartUpload(pView->GetDocId(), -1, true, pView->GetTitle(),
                                      pView->GetPageSize(), paths.data(), backgrounds, &uploadFlag,
                                      &stored)) {
            uploadFlag = 0;
            stored.clear();
        }
    }
    SendDocumentOpened(pView, 1, uploadFlag, NULL, stored.c_str());
    SendDocumentActivated(pView);
    return TRUE;
}

BOOL CWBFrame::NewBlankDocument()
{
    if (!m_bEditRight || !m_pViews)
        return FALSE;
    CWBView* view = m_pViews->CreateLocalDocument(&m_settings, 1, NULL);
    // A new blank document is named in the language of its maker.
    if (view)
        view->m_strTitle = Text(TEXT_WHITEBOARD_FILE, "白板文件").c_str();
    return view && AddDocumentView(view, TRUE);
}

BOOL CWBFrame::IsPictureExtension(LPCTSTR lpszExt)
{
    if (!lpszExt)
        return FALSE;
    for (const char* ext : kPictureExtensions)
        if (_stricmp(lpszExt, ext) == 0)
            return TRUE;
    return FALSE;
}

BOOL CWBFrame::OpenFile(LPCTSTR lpszPath, BOOL bPrintOthers)
{
    if (!lpszPath || !*lpszPath || !m_pViews)
        return FALSE;
    CString ext = CWBDocument::GetExtension(lpszPath);
    if (ext.GetLength() > 0 && ext[0] == '.')
        ext = ext.Mid(1);
    // Extensions are compared without case: "X.JPG" is a picture too.
    if (IsPictureExtension(ext)) {
        const char* files[1] = {lpszPath};
        CWBView* view = m_pViews->CreateLocalDocument(&m_settings, 1, files);
        return view && AddDocumentView(view, TRUE);
    }
    if (_stricmp(ext, "kqf") == 0) {
        const char* files[1] = {lpszPath};
        CWBView* view = m_pViews->CreateLocalDocument(&m_settings, 1, files);
        if (!view) {
            LogLine("whiteboard file %s refused: not a document of 1 to %d pages", lpszPath,
                    kMaxDocumentPages);
            return FALSE;
        }
        if (const int refused = view->GetDocument().GetRefusedCount())
            LogLine("%d shape(s) of %s left out: beyond the page's coordinate range", refused,
                    lpszPath);
        if (!AddDocumentView(view, TRUE))
            return FALSE;
        view->SendAllObjects();
        return TRUE;
    }
    if (!bPrintOthers)
        return FALSE;
    return StartPrint(lpszPath, TIMER_PRINT);
}

void CWBFrame::OpenMeetingDocument(int folder)
{
    if (!m_bEditRight || !m_pHost)
        return;
    std::string path, name;
    if (!m_pHost->ChooseMeetingDocument(&path, &name))
        return;
    CString ext = CWBDocument::GetExtension(path.c_str());
    if (ext.GetLength() > 0 && ext[0] == '.')
        ext = ext.Mid(1);
    if (IsPictureExtension(ext)) {
        if (!m_transfers)
            return;
        SIZE size = {DEFAULT_PAGE_WIDTH, DEFAULT_PAGE_HEIGHT};
        CWBDocument::GetPictureSize(path.c_str(), &size);
        const char* files[1] = {path.c_str()};
        BYTE flag = 0;
        std::string stored;
        m_transfers->StartUpload(0, folder, false, name.c_str(), size, files, 1, &flag, &stored);
        return;
    }
    if (StartPrint(path.c_str(), TIMER_PRINT_UPLOAD)) {
        m_nPendingFolder = folder;
        m_strPendingName = name.c_str();
    }
}

void CWBFrame::UploadLocalFile()
{
    if (!m_bEditRight || !m_pHost || !m_transfers)
        return;
    std::string path;
    if (!m_pHost->ChooseFile(false, NULL, "All Files (*.*)|*.*||", &path))
        return;
    char name[_MAX_FNAME + _MAX_EXT];
    char ext[_MAX_EXT];
    _splitpath(path.c_str(), NULL, NULL, name, ext);
    strncat(name, ext, sizeof name - strlen(name) - 1);
    SIZE size = {DEFAULT_PAGE_WIDTH, DEFAULT_PAGE_HEIGHT};
    const char* files[1] = {path.c_str()};
    BYTE flag = 0;
    std::string stored;
    m_transfers->StartUpload(UPLOAD_DOC_ID, UPLOAD_FOLDER, false, name, size, files, 1, &flag,
                             &stored);
}

BOOL CWBFrame::OpenStoredDocument(DWORD storedId, BYTE uploadFlag, int pages, SIZE pageSize,
                                  LPCTSTR lpszTitle, LPCTSTR lpszServer, LPCTSTR lpszStored)
{
    if (!m_pViews)
        return FALSE;
    if (CWBView* open = m_pViews->FindByStoredId(storedId)) {
        if (m_bEditRight) {
            m_tabs.SelectTab(open->GetDocId());
            m_pViews->Activate(open->GetDocId());
            UpdatePageTexts();
            SendDocumentActivated(open);
        }
        return TRUE;
    }
    if (pages <= 0)
        return FALSE;
    SIZE size = {ClampSide(pageSize.cx, DEFAULT_PAGE_WIDTH, MAX_PAGE_SIDE),
                 ClampSide(pageSize.cy, DEFAULT_PAGE_HEIGHT, MAX_PAGE_SIDE)};
    CWBView* view = m_pViews->CreateRemoteDocument(&m_settings, m_pViews->NewDocumentId(),
                                                   lpszTitle, size, pages, pages);
    if (!view)
        return FALSE;
    view->m_dwStoredId = storedId;
    AddDocumentView(view, FALSE);
    SendDocumentOpened(view, 0, uploadFlag, lpszServer, lpszStored);
    SendDocumentActivated(view);
    if (m_transfers) {
        const int count = view->GetDocument().CountBackgrounds();
        std::vector<LPCTSTR> paths(count);
        view->GetDocument().GetBackgroundPaths(paths.data(), count);
        const std::string server = lpszServer && *lpszServer ? std::string(lpszServer)
                                   : m_pHost                 ? m_pHost->ServerAddress()
                                                             : std::string();
        m_transfers->StartDownload(server.c_str(), view->GetDocId(), 0, uploadFlag, paths.data(),
                                   count, lpszStored ? lpszStored : "");
    }
    return TRUE;
}

BOOL CWBFrame::SaveActiveDocument(LPCTSTR lpszPath)
{
    CWBView* view = ActiveView();
    return view && lpszPath && view->SaveDocument(lpszPath);
}

void CWBFrame::OnPageArrived(DWORD docId, int page)
{
    CWBView* view = m_pViews ? m_pViews->FindById(docId) : NULL;
    if (!view)
        return;
    if (view == ActiveView() &&
        (page == view->GetCurrentPage() || page == view->GetPageCount() - 1))
        view->Rescale();
}
