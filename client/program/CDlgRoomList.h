#pragma once
#include "afxwin.h"
#include "CRoomListCtrl.h"

class CRestartAfterClose;

// The rooms of the login, offered during a meeting: a double click on one
// closes this meeting and, once it is closed, starts the client again,
// logged in to that room.
class CDlgRoomList : public CDialog
{
public:
    explicit CDlgRoomList(CWnd* parent = NULL);
    ~CDlgRoomList() override;

    // Where the new instance is armed; the application's by default.
    void SetRestart(CRestartAfterClose* restart) { m_restart = restart; }

    BOOL OnInitDialog() override;
    // Asks the server for the rooms again and shows their current counts;
    // false (the rooms shown so far stay) when the server did not answer.
    bool Refresh();
    // The selected room becomes the login's, the new instance is armed and
    // the main window closes; false when none is selected or nothing can
    // start the new instance (the meeting goes on).
    bool RestartInSelectedRoom();

    CRoomListCtrl m_listRooms;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDblclkRooms(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CRestartAfterClose* m_restart = nullptr;
};
