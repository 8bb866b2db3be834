#pragma once
#include <vector>

#include "afxcmn.h"

#include "CLangDialog.h"
#include "CSkinButton.h"
#include "IVotePane.h"
#include "MeetingState.h"
#include "PaneContext.h"

// The vote pane of the main window: the current vote's title, initiator and
// start time, its remark, and each item's count and text with a bar as long
// as the count. Its buttons start a vote, open the vote dialog and delete
// the vote; every local change is sent whole with 4357. A participant casts
// once per vote: the held record with the chosen counts raised by one.
class CDlgVoteList : public CLangDialog, public IVotePane
{
public:
    enum : UINT { IDD = 591 };
    enum : int { BAR_UNIT = 10 };

    explicit CDlgVoteList(const PANE_CONTEXT& context, CWnd* parent = NULL);

    BOOL CreatePane(CWnd* parent);
    // Rebuilds the pane from the meeting-state record the main window holds.
    void Refresh() override;

    void OnStartVote();
    void OnCastVote();
    // Casts the participant's choice (items 0 to 4) in the vote shown to him:
    // the held record goes out with their counts raised by one; false, with
    // the reason shown, when that vote is gone or was cast in already.
    bool CastChoice(const MEETING_STATE& shown, const std::vector<uint32_t>& items);
    void OnDeleteVote();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // True when the own participant holds the meeting control; says why not.
    bool HoldsControl(const char* refusal);
    // The list, its columns, the remark and the buttons to the pane's width.
    void Layout();

    PANE_CONTEXT m_ctx;
    CListCtrl m_list;
    CSkinButton m_bars[5];
    CSkinButton m_buttons[3];
    CBrush m_white;
    // The vote this participant has cast in (no vote: none yet).
    MEETING_STATE m_castVote;
};
