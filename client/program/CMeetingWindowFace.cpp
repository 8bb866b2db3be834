#include "CMeetingWindowFace.h"

#include "CMainFrame.h"
#include "ClientLog.h"

CMeetingWindowFace::CMeetingWindowFace()
{
    CMeetingState::Reset(m_noState);
    m_noLayout = WINDOW_LAYOUT{0, 0, DISPLAY_DATA, 0, 0, LAYOUT_NO_USER};
}

CMainFrame* CMeetingWindowFace::Frame(const char* verb) const
{
    if (!m_frame)
        g_Log.Write(0, "<CMeetingWindowFace> %s before the window was attached: nothing done\n",
                    verb);
    return m_frame;
}

void CMeetingWindowFace::SetParticipantCount(int count)
{
    if (CMainFrame* frame = Frame("SetParticipantCount"))
        frame->SetParticipantCount(count);
}

void CMeetingWindowFace::SetMeetingModeText(uint8_t mode)
{
    if (CMainFrame* frame = Frame("SetMeetingModeText"))
        frame->SetMeetingModeText(mode);
}

void CMeetingWindowFace::BuildTitle()
{
    if (CMainFrame* frame = Frame("BuildTitle"))
        frame->BuildTitle();
}

void CMeetingWindowFace::ReplaceMeetingState(const void* record, size_t length)
{
    if (CMainFrame* frame = Frame("ReplaceMeetingState"))
        frame->ReplaceMeetingState(record, length);
}

void CMeetingWindowFace::TakeLayoutControl()
{
    if (CMainFrame* frame = Frame("TakeLayoutControl"))
        frame->TakeLayoutControl();
}

void CMeetingWindowFace::DropLayoutControl()
{
    if (CMainFrame* frame = Frame("DropLayoutControl"))
        frame->DropLayoutControl();
}

void CMeetingWindowFace::ApplyWindowLayout(const void* record, size_t length)
{
    if (CMainFrame* frame = Frame("ApplyWindowLayout"))
        frame->ApplyWindowLayout(record, length);
}

void CMeetingWindowFace::EnableArrowBar(bool enable)
{
    if (CMainFrame* frame = Frame("EnableArrowBar"))
        frame->EnableArrowBar(enable);
}

void CMeetingWindowFace::ShowMessage(const char* text)
{
    if (CMainFrame* frame = Frame("ShowMessage"))
        frame->ShowMessage(text);
}

int CMeetingWindowFace::AskQuestion(const char* text)
{
    CMainFrame* frame = Frame("AskQuestion");
    return frame ? frame->AskQuestion(text) : IDCANCEL;
}

void CMeetingWindowFace::PostClose()
{
    if (CMainFrame* frame = Frame("PostClose"))
        frame->PostClose();
}

CWnd* CMeetingWindowFace::Owner()
{
    CMainFrame* frame = Frame("Owner");
    return frame ? frame->Owner() : nullptr;
}

void CMeetingWindowFace::PostCommand(unsigned id)
{
    if (CMainFrame* frame = Frame("PostCommand"))
        frame->PostCommand(id);
}

void CMeetingWindowFace::RunCommand(unsigned id)
{
    if (CMainFrame* frame = Frame("RunCommand"))
        frame->RunCommand(id);
}

void CMeetingWindowFace::AddSystemNotice(const char* text)
{
    if (CMainFrame* frame = Frame("AddSystemNotice"))
        frame->AddSystemNotice(text);
}

void CMeetingWindowFace::Minimise()
{
    if (CMainFrame* frame = Frame("Minimise"))
        frame->Minimise();
}

MEETING_STATE& CMeetingWindowFace::MeetingState()
{
    CMainFrame* frame = Frame("MeetingState");
    return frame ? frame->MeetingState() : m_noState;
}

bool CMeetingWindowFace::IsMeetingLocked() const
{
    CMainFrame* frame = Frame("IsMeetingLocked");
    return frame ? frame->IsMeetingLocked() : false;
}

uint8_t CMeetingWindowFace::GetDisplayMode() const
{
    CMainFrame* frame = Frame("GetDisplayMode");
    return frame ? frame->GetDisplayMode() : 0;
}

bool CMeetingWindowFace::HasLayoutRight() const
{
    CMainFrame* frame = Frame("HasLayoutRight");
    return frame ? frame->HasLayoutRight() : false;
}

const WINDOW_LAYOUT& CMeetingWindowFace::GetLayout() const
{
    CMainFrame* frame = Frame("GetLayout");
    return frame ? frame->GetLayout() : m_noLayout;
}

void CMeetingWindowFace::SendWindowLayout()
{
    if (CMainFrame* frame = Frame("SendWindowLayout"))
        frame->SendWindowLayout();
}

void CMeetingWindowFace::SetSplitMode(uint8_t count)
{
    if (CMainFrame* frame = Frame("SetSplitMode"))
        frame->SetSplitMode(count);
}

void CMeetingWindowFace::ApplyLayoutCode(unsigned code)
{
    if (CMainFrame* frame = Frame("ApplyLayoutCode"))
        frame->ApplyLayoutCode(code);
}

void CMeetingWindowFace::SetChatPaneShown(bool shown)
{
    if (CMainFrame* frame = Frame("SetChatPaneShown"))
        frame->SetChatPaneShown(shown);
}

void CMeetingWindowFace::ShowDataWindow()
{
    if (CMainFrame* frame = Frame("ShowDataWindow"))
        frame->ShowDataWindow();
}

int CMeetingWindowFace::GetDataPage() const
{
    CMainFrame* frame = Frame("GetDataPage");
    return frame ? frame->GetDataPage() : -1;
}

void CMeetingWindowFace::ShowDataPage(int page)
{
    if (CMainFrame* frame = Frame("ShowDataPage"))
        frame->ShowDataPage(page);
}

void CMeetingWindowFace::RepaintDataTabs()
{
    if (CMainFrame* frame = Frame("RepaintDataTabs"))
        frame->RepaintDataTabs();
}

void CMeetingWindowFace::EnterFullScreen()
{
    if (CMainFrame* frame = Frame("EnterFullScreen"))
        frame->EnterFullScreen();
}

void CMeetingWindowFace::LeaveFullScreen()
{
    if (CMainFrame* frame = Frame("LeaveFullScreen"))
        frame->LeaveFullScreen();
}

bool CMeetingWindowFace::GetFullScreenVideoUser(uint32_t* userId) const
{
    CMainFrame* frame = Frame("GetFullScreenVideoUser");
    return frame ? frame->GetFullScreenVideoUser(userId) : false;
}

void CMeetingWindowFace::ShowUserFullScreen(uint32_t userId, bool on)
{
    if (CMainFrame* frame = Frame("ShowUserFullScreen"))
        frame->ShowUserFullScreen(userId, on);
}

void CMeetingWindowFace::SetBigVideoUser(uint32_t userId)
{
    if (CMainFrame* frame = Frame("SetBigVideoUser"))
        frame->SetBigVideoUser(userId);
}

void CMeetingWindowFace::SetFirstVideoUser(uint32_t userId)
{
    if (CMainFrame* frame = Frame("SetFirstVideoUser"))
        frame->SetFirstVideoUser(userId);
}

CWnd* CMeetingWindowFace::GetBigVideoWindow()
{
    CMainFrame* frame = Frame("GetBigVideoWindow");
    return frame ? frame->GetBigVideoWindow() : nullptr;
}

CMenu* CMeetingWindowFace::PreparePopup(POPUP popup)
{
    CMainFrame* frame = Frame("PreparePopup");
    return frame ? frame->PreparePopup(popup) : nullptr;
}

POINT CMeetingWindowFace::PopupPoint()
{
    CMainFrame* frame = Frame("PopupPoint");
    return frame ? frame->PopupPoint() : POINT{0, 0};
}

CWnd* CMeetingWindowFace::PopupOwner()
{
    CMainFrame* frame = Frame("PopupOwner");
    return frame ? frame->PopupOwner() : nullptr;
}

void CMeetingWindowFace::OpenInWhiteboard(const char* path)
{
    if (CMainFrame* frame = Frame("OpenInWhiteboard"))
        frame->OpenInWhiteboard(path);
}
