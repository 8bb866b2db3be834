#include "CDlgVote.h"

#include <commctrl.h>
#include <cstring>
#include <string>

#include "PaneText.h"
#include "PanesResource.h"

CDlgVote::CDlgVote(const MEETING_STATE& state, CWnd* parent)
    : CLangDialog(IDD, "CDlgVote", parent), m_state(state)
{}

BOOL CDlgVote::OnInitDialog()
{
    CLangDialog::OnInitDialog();
    m_choices.SubclassDlgItem(IDC_VOTE_CHOICES, this);
    m_choices.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    m_choices.InsertColumn(0, "内容", LVCFMT_LEFT, 150);
    m_rowItems.clear();
    if (CMeetingState::HasVote(m_state)) {
        for (uint32_t i = 0; i < VOTE_ITEM_COUNT; ++i) {
            if (m_state.counts[i] == VOTE_ITEM_UNUSED)
                continue;
            const std::string row =
                std::string(1, static_cast<char>('A' + i)) + ":" +
                std::string(m_state.items[i], strnlen(m_state.items[i], sizeof m_state.items[i]));
            m_choices.InsertItem(m_choices.GetItemCount(), row.c_str());
            m_rowItems.push_back(i);
        }
    }
    return TRUE;
}

void CDlgVote::OnOK()
{
    m_chosen.clear();
    const int rows = m_choices.GetSafeHwnd() ? m_choices.GetItemCount() : 0;
    for (int row = 0; row < rows && row < static_cast<int>(m_rowItems.size()); ++row)
        if (ListView_GetCheckState(m_choices.m_hWnd, row))
            m_chosen.push_back(m_rowItems[row]);
    if (m_chosen.empty() && !m_rowItems.empty()) {
        PaneMessage(GetSafeHwnd(), "请选择投票项!");
        return;
    }
    // A participant's vote is one item.
    if (m_chosen.size() > 1) {
        m_chosen.clear();
        PaneMessage(GetSafeHwnd(), "只能选择一项!");
        return;
    }
    EndDialog(IDOK);
}
