#pragma once
#include "CLangDialog.h"

// The prompt's answer, posted to its owner: wParam 1 OK, 2 Cancel or time-out.
enum : UINT { WM_AUTODIALOG_RESULT = WM_USER + 106 };

// A modeless question that answers Cancel by itself after a number of
// seconds (none: it waits for the user). The creator allocates it, calls
// Create(IDD_AUTO_DIALOG, NULL) and frees it; the dialog only destroys its
// window.
//
// A peer raises it at will, so an answer takes a deliberate act: it shows
// on top without taking the keyboard from what the user is typing, Cancel
// is its default button, and for its first ARM_MS neither button nor key
// answers it (its buttons are disabled meanwhile).
class CAutoDialog : public CLangDialog
{
public:
    enum { IDD = 132, TIMER_ANSWER = 1000, TIMER_ARM = 1001 };
    enum { RESULT_NONE = 0, RESULT_OK = 1, RESULT_CANCEL = 2 };
    enum : UINT { ARM_MS = 2000 };

    CAutoDialog(int seconds, LPCTSTR text, CWnd* owner);

    BOOL OnInitDialog() override;
    int GetResult() const { return m_nResult; }
    // Whether a button or key answers it yet.
    bool IsArmed() const { return m_bArmed; }

    // Shows the question and waits for its answer, the messages of the
    // thread running meanwhile; RESULT_CANCEL when it cannot be shown.
    static int Ask(int seconds, LPCTSTR text);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnTimer(UINT id);
    DECLARE_MESSAGE_MAP()

    void Answer(int result, BOOL hideFirst);
    void Arm();

    CStatic m_icon;
    CStatic m_textCtrl;
    CString m_strText;
    HICON m_hIcon;
    CButton m_btnOK;
    CButton m_btnCancel;
    int m_nSeconds;
    int m_nResult;
    CWnd* m_pOwner;
    bool m_bArmed = false;
};
