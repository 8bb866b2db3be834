#pragma once
#include "CSkinButton.h"

#include "CLangDialog.h"

class IMeetingWindow;

// The small bar shown while the main window covers the screen: its one
// button brings the window back. Its text comes from the language files.
class CDlgRestoreBar : public CLangDialog
{
public:
    CDlgRestoreBar();
    BOOL CreateBar(CWnd* parent, IMeetingWindow* host);
    // Centred at the top of the screen and shown.
    void ShowCentred();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnRestore();
    void OnOK() override {}
    void OnCancel() override {}
    DECLARE_MESSAGE_MAP()

private:
    IMeetingWindow* m_host = nullptr;
    CSkinButton m_restore;
};
