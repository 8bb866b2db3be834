#include "CDlgVoteList.h"

#include <cstdio>
#include <ctime>

#include "CCommandManager.h"
#include "CDlgStartVote.h"
#include "CDlgVote.h"
#include "CUserTable.h"
#include "IPaneHost.h"
#include "MeetingState.h"
#include "PaneText.h"
#include "PanesResource.h"

namespace {
const UINT kLabels[5] = {IDC_VOTE_LABEL_A, IDC_VOTE_LABEL_B, IDC_VOTE_LABEL_C, IDC_VOTE_LABEL_D,
                         IDC_VOTE_LABEL_E};
const UINT kBars[5] = {IDC_VOTE_BAR_A, IDC_VOTE_BAR_B, IDC_VOTE_BAR_C, IDC_VOTE_BAR_D,
                       IDC_VOTE_BAR_E};
const UINT kButtons[3] = {IDC_VOTE_START, IDC_VOTE_CAST, IDC_VOTE_DELETE};

bool SendState(CCommandManager* commands, const MEETING_STATE& state)
{
    unsigned char record[MEETING_STATE_SIZE];
    if (!commands || !CMeetingState::Write(state, record, sizeof record))
        return false;
    return commands->SendMeetingState(record);
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgVoteList, CLangDialog)
    ON_WM_CTLCOLOR()
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_VOTE_START, OnStartVote)
    ON_BN_CLICKED(IDC_VOTE_CAST, OnCastVote)
    ON_BN_CLICKED(IDC_VOTE_DELETE, OnDeleteVote)
END_MESSAGE_MAP()

CDlgVoteList::CDlgVoteList(const PANE_CONTEXT& context, CWnd* parent)
    : CLangDialog(IDD, "CDlgVoteList", parent), m_ctx(context)
{
    CMeetingState::Reset(m_castVote);
    m_white.CreateSolidBrush(RGB(255, 255, 255));
}

BOOL CDlgVoteList::CreatePane(CWnd* parent) { return Create(IDD, parent); }

BOOL CDlgVoteList::OnInitDialog()
{
    CLangDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_VOTE_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, PaneText(m_ctx.language, IDS_VOTE_TITLE_COLUMN).c_str(), LVCFMT_LEFT,
                        200);
    m_list.InsertColumn(1, PaneText(m_ctx.language, IDS_VOTE_INITIATOR_COLUMN).c_str(), LVCFMT_LEFT,
                        200);
    m_list.InsertColumn(2, PaneText(m_ctx.language, IDS_VOTE_TIME_COLUMN).c_str(), LVCFMT_LEFT,
                        250);
    for (int i = 0; i < 5; ++i) {
        m_bars[i].SubclassDlgItem(kBars[i], this);
        m_bars[i].SetBitmapStrip("Skins\\jindu.bmp", FALSE);
    }
    for (int i = 0; i < 3; ++i)
        m_buttons[i].SubclassDlgItem(kButtons[i], this);
    Layout();
    Refresh();
    return TRUE;
}

void CDlgVoteList::OnSize(UINT type, int cx, int cy)
{
    CLangDialog::OnSize(type, cx, cy);
    Layout();
}

void CDlgVoteList::Layout()
{
    if (!m_list.GetSafeHwnd())
        return;
    // The list grows with the pane until its three columns fit whole, so
    // that the time shows without a scroll bar; narrower, the columns share
    // its width in their proportions. The buttons stay to its right.
    static const int kColumns[3] = {200, 200, 250};
    const int columns = kColumns[0] + kColumns[1] + kColumns[2];
    CRect client, list, button, remark;
    GetClientRect(&client);
    m_list.GetWindowRect(&list);
    ScreenToClient(&list);
    CRect inner;
    m_list.GetClientRect(&inner);
    const int frame = list.Width() - inner.Width();
    m_buttons[0].GetWindowRect(&button);
    const int room = client.Width() - list.left - button.Width() - 12;
    const int width = room < columns + frame ? (room > 100 ? room : 100) : columns + frame;
    m_list.MoveWindow(list.left, list.top, width, list.Height());
    m_list.GetClientRect(&inner);
    int given = 0;
    for (int i = 0; i < 3; ++i) {
        const int w = i < 2 ? kColumns[i] * inner.Width() / columns : inner.Width() - given;
        m_list.SetColumnWidth(i, w > 0 ? w : 0);
        given += w;
    }
    for (CSkinButton& b : m_buttons) {
        if (!b.GetSafeHwnd())
            continue;
        CRect r;
        b.GetWindowRect(&r);
        ScreenToClient(&r);
        b.MoveWindow(list.left + width + 8, r.top, r.Width(), r.Height());
    }
    if (CWnd* edit = GetDlgItem(IDC_VOTE_REMARK)) {
        edit->GetWindowRect(&remark);
        ScreenToClient(&remark);
        const int right = list.left + width;
        edit->MoveWindow(remark.left, remark.top, right > remark.left ? right - remark.left : 0,
                         remark.Height());
    }
}

void CDlgVoteList::Refresh()
{
    if (!GetSafeHwnd() || !m_ctx.host)
        return;
    const MEETING_STATE& state = m_ctx.host->GetMeetingState();
    m_list.DeleteAllItems();
    SetDlgItemText(IDC_VOTE_REMARK, "");
    for (int i = 0; i < 5; ++i) {
        GetDlgItem(kBars[i])->ShowWindow(SW_HIDE);
        SetDlgItemText(kLabels[i], "");
    }
    if (!CMeetingState::HasVote(state))
        return;

    char when[64] = {};
    const time_t start = static_cast<time_t>(state.startTime);
    const struct tm* local = localtime(&start);
    if (local)
        strftime(when, sizeof when, "%Y-%b-%d:%H:%M:%S", local);
    const int row = m_list.InsertItem(0, state.title);
    m_list.SetItemText(row, 1, state.initiator);
    m_list.SetItemText(row, 2, when);
    SetDlgItemText(IDC_VOTE_REMARK, state.remark);

    const std::string result = PaneFormat(m_ctx.language, IDS_VOTE_RESULT);
    CRect client;
    GetClientRect(&client);
    for (int i = 0; i < 5; ++i) {
        if (state.counts[i] == VOTE_ITEM_UNUSED)
            continue;
        char label[160];
        snprintf(label, sizeof label, result.c_str(), 'A' + i, state.counts[i], state.items[i]);
        SetDlgItemText(kLabels[i], label);
        CWnd* bar = GetDlgItem(kBars[i]);
        CRect rect;
        bar->GetWindowRect(&rect);
        ScreenToClient(&rect);
        // The bar never runs past the pane.
        const long long room = client.right > rect.left ? client.right - rect.left : 0;
        const long long wanted = static_cast<long long>(state.counts[i]) * BAR_UNIT;
        const int width = static_cast<int>(wanted < room ? wanted : room);
        bar->MoveWindow(rect.left, rect.top, width, rect.Height());
        bar->ShowWindow(SW_SHOW);
    }
}

bool CDlgVoteList::HoldsControl(unsigned refusal)
{
    if (!m_ctx.users || !m_ctx.login)
        return false;
    uint8_t control = 0;
    if (!m_ctx.users->GetControlState(m_ctx.login->userId, &control))
        return false;
    if (control != CONTROL_HELD) {
        PaneMessage(GetSafeHwnd(), PaneText(m_ctx.language, refusal).c_str());
        return false;
    }
    return true;
}

void CDlgVoteList::OnStartVote()
{
    if (!m_ctx.host || !HoldsControl(IDS_VOTE_START_NEEDS_CONTROL))
        return;
    char ownName[sizeof(USER_INFO::name) + 1] = {};
    m_ctx.users->GetUserName(m_ctx.login->userId, ownName);
    CDlgStartVote dialog(m_ctx.host->GetMeetingState(), ownName, m_ctx.commands, m_ctx.language,
                         this);
    dialog.DoModal();
}

void CDlgVoteList::OnCastVote()
{
    if (!m_ctx.host)
        return;
    const MEETING_STATE& held = m_ctx.host->GetMeetingState();
    if (CMeetingState::HasVote(held) && CMeetingState::SameVote(held, m_castVote)) {
        PaneMessage(GetSafeHwnd(), PaneText(m_ctx.language, IDS_VOTE_ALREADY_CAST).c_str());
        return;
    }
    const MEETING_STATE shown = held;
    CDlgVote dialog(shown, m_ctx.language, this);
    if (dialog.DoModal() != IDOK || dialog.GetChosenItems().empty())
        return;
    CastChoice(shown, dialog.GetChosenItems());
}

bool CDlgVoteList::CastChoice(const MEETING_STATE& shown, const std::vector<uint32_t>& items)
{
    if (!m_ctx.host)
        return false;
    // The record may have changed while the dialog was open: the choice
    // counts only for the vote it was made in, and only once.
    MEETING_STATE& state = m_ctx.host->GetMeetingState();
    if (!CMeetingState::HasVote(state) || !CMeetingState::SameVote(state, shown)) {
        PaneMessage(GetSafeHwnd(), PaneText(m_ctx.language, IDS_VOTE_GONE).c_str());
        return false;
    }
    if (CMeetingState::SameVote(state, m_castVote)) {
        PaneMessage(GetSafeHwnd(), PaneText(m_ctx.language, IDS_VOTE_ALREADY_CAST).c_str());
        return false;
    }
    // The choice travels as the held record with the chosen counts raised by
    // one; the server counts each participant's raise once and sends every
    // client the counts of all.
    MEETING_STATE cast = state;
    if (!CMeetingState::CastVote(cast, items))
        return false;
    if (!SendState(m_ctx.commands, cast)) {
        PaneMessage(GetSafeHwnd(), PaneText(m_ctx.language, IDS_VOTE_NOT_SENT).c_str());
        return false;
    }
    m_castVote = cast;
    state = cast;
    Refresh();
    return true;
}

void CDlgVoteList::OnDeleteVote()
{
    if (!m_ctx.host || !HoldsControl(IDS_VOTE_DELETE_NEEDS_CONTROL))
        return;
    if (AfxShowMessageBox(GetSafeHwnd(), PaneText(m_ctx.language, IDS_VOTE_DELETE_ASK).c_str(), "",
                          MB_YESNO) != IDYES)
        return;
    MEETING_STATE& state = m_ctx.host->GetMeetingState();
    state.title[0] = 0;
    SendState(m_ctx.commands, state);
}

HBRUSH CDlgVoteList::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetBkColor(RGB(255, 255, 255));
        return static_cast<HBRUSH>(m_white.GetSafeHandle());
    }
    return CLangDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
