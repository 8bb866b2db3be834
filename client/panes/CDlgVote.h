#pragma once
#include <vector>

#include "afxcmn.h"

#include "CLangDialog.h"
#include "MeetingState.h"

// The vote dialog: one check-box row per item of the current vote, lettered
// A to E as the vote pane's labels are. OK with one row ticked closes it
// with that item as the participant's choice; with none or several it says
// so and stays.
class CDlgVote : public CLangDialog
{
public:
    enum : UINT { IDD = 595 };

    explicit CDlgVote(const MEETING_STATE& state, CWnd* parent = NULL);
    CListCtrl& GetChoices() { return m_choices; }
    // The items (0 to 4) ticked when OK closed the dialog.
    const std::vector<uint32_t>& GetChosenItems() const { return m_chosen; }

    void OnOK() override;

protected:
    BOOL OnInitDialog() override;

private:
    MEETING_STATE m_state;
    CListCtrl m_choices;
    // The item of each row.
    std::vector<uint32_t> m_rowItems;
    std::vector<uint32_t> m_chosen;
};
