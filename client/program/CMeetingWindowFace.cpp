#include "CMeetingWindowFace.h"

#include "CMainFrame.h"

#include <stdexcept>
#include <string>

CMainFrame& CMeetingWindowFace::Frame(const char* verb) const
{
    if (!m_frame)
        throw std::logic_error(std::string("the main window's face was used before its window "
                                           "was attached: ") +
                               verb);
    return *m_frame;
}

void CMeetingWindowFace::SetParticipantCount(int count)
{
    Frame("SetParticipantCount").SetParticipantCount(count);
}

void CMeetingWindowFace::SetMeetingModeText(uint8_t mode)
{
    Frame("SetMeetingModeText").SetMeetingModeText(mode);
}

void CMeetingWindowFace::BuildTitle() { Frame("BuildTitle").BuildTitle(); }

void CMeetingWindowFace::ReplaceMeetingState(const void* record, size_t length)
{
    Frame("ReplaceMeetingState").ReplaceMeetingState(record, length);
}

void CMeetingWindowFace::TakeLayoutControl() { Frame("TakeLayoutControl").TakeLayoutControl(); }

void CMeetingWindowFace::DropLayoutControl() { Frame("DropLayoutControl").DropLayoutControl(); }

void CMeetingWindowFace::ApplyWindowLayout(const void* record, size_t length)
{
    Frame("ApplyWindowLayout").ApplyWindowLayout(record, length);
}

void CMeetingWindowFace::EnableArrowBar(bool enable)
{
    Frame("EnableArrowBar").EnableArrowBar(enable);
}

void CMeetingWindowFace::ShowMessage(const char* text) { Frame("ShowMessage").ShowMessage(text); }

int CMeetingWindowFace::AskQuestion(const char* text)
{
    return Frame("AskQuestion").AskQuestion(text);
}

void CMeetingWindowFace::PostClose() { Frame("PostClose").PostClose(); }

CWnd* CMeetingWindowFace::Owner() { return Frame("Owner").Owner(); }

void CMeetingWindowFace::PostCommand(unsigned id) { Frame("PostCommand").PostCommand(id); }

void CMeetingWindowFace::RunCommand(unsigned id) { Frame("RunCommand").RunCommand(id); }

void CMeetingWindowFace::AddSystemNotice(const char* text)
{
    Frame("AddSystemNotice").AddSystemNotice(text);
}

void CMeetingWindowFace::Minimise() { Frame("Minimise").Minimise(); }

MEETING_STATE& CMeetingWindowFace::MeetingState() { return Frame("MeetingState").MeetingState(); }

bool CMeetingWindowFace::IsMeetingLocked() const
{
    return Frame("IsMeetingLocked").IsMeetingLocked();
}

uint8_t CMeetingWindowFace::GetDisplayMode() const
{
    return Frame("GetDisplayMode").GetDisplayMode();
}

bool CMeetingWindowFace::HasLayoutRight() const { return Frame("HasLayoutRight").HasLayoutRight(); }

const WINDOW_LAYOUT& CMeetingWindowFace::GetLayout() const
{
    return Frame("GetLayout").GetLayout();
}

void CMeetingWindowFace::SendWindowLayout() { Frame("SendWindowLayout").SendWindowLayout(); }

void CMeetingWindowFace::SetSplitMode(uint8_t count) { Frame("SetSplitMode").SetSplitMode(count); }

void CMeetingWindowFace::ApplyLayoutCode(unsigned code)
{
    Frame("ApplyLayoutCode").ApplyLayoutCode(code);
}

void CMeetingWindowFace::SetChatPaneShown(bool shown)
{
    Frame("SetChatPaneShown").SetChatPaneShown(shown);
}

void CMeetingWindowFace::ShowDataWindow() { Frame("ShowDataWindow").ShowDataWindow(); }

int CMeetingWindowFace::GetDataPage() const { return Frame("GetDataPage").GetDataPage(); }

void CMeetingWindowFace::ShowDataPage(int page) { Frame("ShowDataPage").ShowDataPage(page); }

void CMeetingWindowFace::RepaintDataTabs() { Frame("RepaintDataTabs").RepaintDataTabs(); }

void CMeetingWindowFace::EnterFullScreen() { Frame("EnterFullScreen").EnterFullScreen(); }

void CMeetingWindowFace::LeaveFullScreen() { Frame("LeaveFullScreen").LeaveFullScreen(); }

bool CMeetingWindowFace::GetFullScreenVideoUser(uint32_t* userId) const
{
    return Frame("GetFullScreenVideoUser").GetFullScreenVideoUser(userId);
}

void CMeetingWindowFace::ShowUserFullScreen(uint32_t userId, bool on)
{
    Frame("ShowUserFullScreen").ShowUserFullScreen(userId, on);
}

void CMeetingWindowFace::SetBigVideoUser(uint32_t userId)
{
    Frame("SetBigVideoUser").SetBigVideoUser(userId);
}

void CMeetingWindowFace::SetFirstVideoUser(uint32_t userId)
{
    Frame("SetFirstVideoUser").SetFirstVideoUser(userId);
}

CWnd* CMeetingWindowFace::GetBigVideoWindow()
{
    return Frame("GetBigVideoWindow").GetBigVideoWindow();
}

CMenu* CMeetingWindowFace::PreparePopup(POPUP popup)
{
    return Frame("PreparePopup").PreparePopup(popup);
}

POINT CMeetingWindowFace::PopupPoint() { return Frame("PopupPoint").PopupPoint(); }

CWnd* CMeetingWindowFace::PopupOwner() { return Frame("PopupOwner").PopupOwner(); }

IFrameWhiteboard* CMeetingWindowFace::Whiteboard() const
{
    return Frame("Whiteboard").Whiteboard();
}

void CMeetingWindowFace::OpenInWhiteboard(const char* path)
{
    Frame("OpenInWhiteboard").OpenInWhiteboard(path);
}
