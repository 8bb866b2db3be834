#include "CAutoDialog.h"

#include "UiFont.h"
#include "UiResource.h"

BEGIN_MESSAGE_MAP(CAutoDialog, CLangDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CAutoDialog::CAutoDialog(int seconds, LPCTSTR text, CWnd* owner)
    : CLangDialog(IDD_AUTO_DIALOG, "CAutoDialog", NULL), m_strText(text ? text : ""),
      m_hIcon(::LoadIconA(NULL, (LPCSTR)IDI_QUESTION)), m_nSeconds(seconds), m_nResult(RESULT_NONE),
      m_pOwner(owner)
{}

void CAutoDialog::DoDataExchange(CDataExchange* pDX)
{
    CLangDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_AUTO_ICON, m_icon);
    DDX_Control(pDX, IDC_AUTO_TEXT, m_textCtrl);
    DDX_Text(pDX, IDC_AUTO_TEXT, m_strText);
}

BOOL CAutoDialog::OnInitDialog()
{
    CLangDialog::OnInitDialog();
    m_btnOK.SubclassDlgItem(IDOK, this);
    m_btnCancel.SubclassDlgItem(IDCANCEL, this);
    // Not answerable until armed.
    m_btnOK.EnableWindow(FALSE);
    m_btnCancel.EnableWindow(FALSE);
    m_icon.SendMessage(STM_SETICON, (WPARAM)m_hIcon, 0);
    m_textCtrl.SetWindowText(m_strText);

    // A word wider than the line (a long file name) breaks where the line
    // ends, as an edit control breaks it, when measured and when drawn: the
    // question grows down, never off the monitor's side.
    m_textCtrl.ModifyStyle(0, SS_EDITCONTROL);

    // Enlarge the text to what the wrapped text needs, never below its
    // designed size; the dialog grows by the same amounts.
    CRect designed;
    m_textCtrl.GetWindowRect(&designed);
    ScreenToClient(&designed);
    CRect measured = designed;
    {
        CClientDC dc(&m_textCtrl);
        CFont* font = GetFont();
        CFont* old = dc.SelectObject(font ? font : GetUiFont());
        dc.DrawText(m_strText, &measured, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL);
        dc.SelectObject(old);
    }
    const int growX = measured.Width() > designed.Width() ? measured.Width() - designed.Width() : 0;
    const int growY =
        measured.Height() > designed.Height() ? measured.Height() - designed.Height() : 0;
    if (growX || growY) {
        m_textCtrl.SetWindowPos(NULL, 0, 0, designed.Width() + growX, designed.Height() + growY,
                                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect window;
        GetWindowRect(&window);
        SetWindowPos(NULL, 0, 0, window.Width() + growX, window.Height() + growY,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // OK left of the centre, Cancel right of it, 13 pixels above the bottom.
    CRect client;
    GetClientRect(&client);
    const int centre = client.Width() / 2;
    CRect ok, cancel;
    m_btnOK.GetWindowRect(&ok);
    m_btnCancel.GetWindowRect(&cancel);
    m_btnOK.SetWindowPos(NULL, centre - 30 - ok.Width(), client.bottom - 13 - ok.Height(), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_btnCancel.SetWindowPos(NULL, centre + 30, client.bottom - 13 - cancel.Height(), 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);

    // On top, where the user sees it, but the keyboard stays where he was
    // typing: an Enter meant for the chat never answers it.
    CenterWindow();
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (m_nSeconds > 0)
        SetTimer(TIMER_ANSWER, (UINT)m_nSeconds * 1000, NULL);
    SetTimer(TIMER_ARM, ARM_MS, NULL);
    // No control takes the focus (that would make the dialog active).
    return FALSE;
}

void CAutoDialog::Arm()
{
    m_bArmed = true;
    m_btnOK.EnableWindow(TRUE);
    m_btnCancel.EnableWindow(TRUE);
}

int CAutoDialog::Ask(int seconds, LPCTSTR text)
{
    CAutoDialog question(seconds, text, NULL);
    if (!question.Create(IDD, NULL))
        return RESULT_CANCEL;
    while (question.GetResult() == RESULT_NONE && question.GetSafeHwnd()) {
        if (!AfxPumpMessage()) {
            // The thread is asked to end: the question goes unanswered.
            ::PostQuitMessage(0);
            question.DestroyWindow();
            return RESULT_CANCEL;
        }
    }
    return question.GetResult() == RESULT_OK ? RESULT_OK : RESULT_CANCEL;
}

void CAutoDialog::Answer(int result, BOOL hideFirst)
{
    if (m_nResult != RESULT_NONE)
        return;
    m_nResult = result;
    if (hideFirst)
        ShowWindow(SW_HIDE);
    if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()))
        m_pOwner->PostMessage(WM_AUTODIALOG_RESULT, (WPARAM)result, 0);
    DestroyWindow();
}

void CAutoDialog::OnOK()
{
    if (!m_bArmed)
        return;
    KillTimer(TIMER_ANSWER);
    Answer(RESULT_OK, TRUE);
}

void CAutoDialog::OnCancel()
{
    if (!m_bArmed)
        return;
    KillTimer(TIMER_ANSWER);
    Answer(RESULT_CANCEL, TRUE);
}

void CAutoDialog::OnTimer(UINT id)
{
    if (id == TIMER_ARM) {
        KillTimer(TIMER_ARM);
        Arm();
        return;
    }
    if (id != TIMER_ANSWER) {
        CLangDialog::OnTimer(id);
        return;
    }
    KillTimer(TIMER_ANSWER);
    Answer(RESULT_CANCEL, FALSE);
}
