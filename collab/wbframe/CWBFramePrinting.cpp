// Printing a document onto the board through the virtual printer: the job
// started, its pages waited for, and the printer's confirmation clicked.
#include "CWBFrame.h"

#include "CLanguageManager.h"
#include "TextIds.h"
#include "CVirtualPrinterLink.h"
#include "WbFrameLimits.h"

#include <string>
#include <stdio.h>
#include <string.h>
#include <vector>

namespace {
const char kPrinterName[] = "Gastrel";
} // namespace

BOOL CWBFrame::StartPrint(LPCTSTR lpszPath, UINT timer)
{
    if (m_bPrintBusy) {
        ShowInfo(61636, "系统正忙,请稍后再试!");
        return FALSE;
    }
    ::CreateDirectoryA("C:\\PrintDir", NULL);
    ClearSpoolerJobs(kPrinterName);
    if (!m_pPrinter || !m_pPrinter->Print(m_hWnd, lpszPath)) {
        ShowInfo(61629, "不支持的文件类型");
        return FALSE;
    }
    CString ext = CWBDocument::GetExtension(lpszPath);
    if (ext.GetLength() > 0 && ext[0] == '.')
        ext = ext.Mid(1);
    if (_stricmp(ext, "ppt") == 0 || _stricmp(ext, "htm") == 0)
        SetTimer(TIMER_PRINT_CONFIRM, 500, NULL);
    SetTimer(timer, 500, NULL);
    m_bPrintBusy = TRUE;
    return TRUE;
}

void CWBFrame::ClearSpoolerJobs(LPCTSTR lpszPrinter)
{
    // Only this printer's waiting jobs: the spooler folder holds every
    // user's jobs of every printer.
    HANDLE printer = NULL;
    if (!lpszPrinter || !::OpenPrinterA((LPSTR)lpszPrinter, &printer, NULL))
        return;
    DWORD needed = 0, count = 0;
    ::EnumJobsA(printer, 0, 0xFFFFFFFF, 1, NULL, 0, &needed, &count);
    if (needed > 0) {
        std::vector<BYTE> buffer(needed);
        if (::EnumJobsA(printer, 0, 0xFFFFFFFF, 1, buffer.data(), needed, &needed, &count)) {
            const JOB_INFO_1A* jobs = (const JOB_INFO_1A*)buffer.data();
            for (DWORD i = 0; i < count; ++i)
                ::SetJobA(printer, jobs[i].JobId, 0, NULL, JOB_CONTROL_DELETE);
        }
    }
    ::ClosePrinter(printer);
}

void CWBFrame::OnTimer(UINT_PTR nIDEvent)
{
    try {
        if (nIDEvent == TIMER_PRINT || nIDEvent == TIMER_PRINT_UPLOAD)
            OnPrintTimer(nIDEvent);
        else if (nIDEvent == TIMER_PRINT_CONFIRM)
            ClickPrintConfirmation();
        else
            CWnd::OnTimer(nIDEvent);
    } catch (...) {
        if (nIDEvent == TIMER_PRINT || nIDEvent == TIMER_PRINT_UPLOAD) {
            // The job's pages are lost; the frame can print again.
            KillTimer(nIDEvent);
            KillTimer(TIMER_PRINT_CONFIRM);
            if (m_pPrinter)
                m_pPrinter->Reset();
            m_bPrintBusy = FALSE;
            LogLine("the print job failed on timer %u: its pages were not opened", (UINT)nIDEvent);
        } else {
            LogLine("timer %u failed: this tick was lost", (UINT)nIDEvent);
        }
    }
}

void CWBFrame::OnPrintTimer(UINT_PTR timer)
{
    if (!m_pPrinter) {
        KillTimer(timer);
        m_bPrintBusy = FALSE;
        return;
    }
    const int status = m_pPrinter->GetStatus();
    if (status == CVirtualPrinterLink::STATUS_READY) {
        KillTimer(timer);
        KillTimer(TIMER_PRINT_CONFIRM);
        const int count = m_pPrinter->GetPageCount();
        std::vector<std::vector<char>> buffers(count, std::vector<char>(MAX_PATH, 0));
        std::vector<char*> out(count);
        for (int i = 0; i < count; ++i)
            out[i] = buffers[i].data();
        m_pPrinter->GetPageFiles(out.data());
        std::vector<const char*> files(out.begin(), out.end());
        if (count > kMaxDocumentPages && timer == TIMER_PRINT) {
            // Pages beyond what one byte names could not be shown to anybody.
            char text[160];
            _snprintf(text, sizeof text, g_LangManager.Format(TEXT_TOO_MANY_PAGES).c_str(), count,
                      kMaxDocumentPages);
            text[sizeof text - 1] = 0;
            LogLine("a printed document of %d pages was not opened: at most %d pages", count,
                    kMaxDocumentPages);
            ShowInfo(0, text);
        } else if (count > 0 && timer == TIMER_PRINT) {
            CWBView* view =
                m_pViews ? m_pViews->CreateLocalDocument(&m_settings, count, files.data()) : NULL;
            if (view)
                AddDocumentView(view, TRUE);
            else
                LogLine("the %d printed pages could not be opened", count);
        } else if (count > 0 && m_transfers) {
            SIZE size = {DEFAULT_PAGE_WIDTH, DEFAULT_PAGE_HEIGHT};
            CWBDocument::GetPictureSize(files[0], &size);
            BYTE flag = 0;
            std::string stored;
            m_transfers->StartUpload(0, m_nPendingFolder, false, m_strPendingName, size,
                                     files.data(), count, &flag, &stored);
        }
        m_pPrinter->Reset();
        m_bPrintBusy = FALSE;
    } else if (status == CVirtualPrinterLink::STATUS_FAILED) {
        KillTimer(TIMER_PRINT);
        KillTimer(TIMER_PRINT_UPLOAD);
        KillTimer(TIMER_PRINT_CONFIRM);
        ShowInfo(0, "Print document failed!\n");
        m_pPrinter->Reset();
        m_bPrintBusy = FALSE;
    }
}

namespace {
struct ConfirmSearch
{
    HWND found;
};
BOOL CALLBACK FindPrintDialog(HWND hWnd, LPARAM lParam)
{
    ConfirmSearch* search = (ConfirmSearch*)lParam;
    // Our own windows are never the printing application's: the print
    // processor's report window carries "Print" in its caption.
    DWORD process = 0;
    ::GetWindowThreadProcessId(hWnd, &process);
    if (process == ::GetCurrentProcessId())
        return TRUE;
    if (::IsWindowUnicode(hWnd)) {
        wchar_t title[256] = {0};
        ::GetWindowTextW(hWnd, title, 256);
        if (wcscmp(title, L"\x6253\x5370") == 0 || wcscmp(title, L"Print") == 0) {
            search->found = hWnd;
            return FALSE;
        }
    } else {
        char title[256] = {0};
        ::GetWindowTextA(hWnd, title, sizeof title);
        if (strstr(title, "打印") || strstr(title, "Print")) {
            search->found = hWnd;
            return FALSE;
        }
    }
    return TRUE;
}
} // namespace

void CWBFrame::ClickPrintConfirmation()
{
    ConfirmSearch search = {NULL};
    ::EnumWindows(FindPrintDialog, (LPARAM)&search);
    if (!search.found)
        return;
    ::PostMessageA(search.found, WM_COMMAND, IDOK, 0);
    KillTimer(TIMER_PRINT_CONFIRM);
}
