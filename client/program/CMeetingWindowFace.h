#pragma once
#include "IMeetingWindow.h"
#include "MeetingState.h"
#include "WindowLayout.h"

class CMainFrame;

// The main window's face: every verb of IMeetingWindow handed to the
// window. The program's composition makes it before the window, gives it to
// the window being built (for its commands, recording and small panes) and to
// the program's parts, and attaches it to the window once the window exists.
// A verb used before that does nothing but write a log line naming itself,
// and answers as a window without a meeting would (no, none, -1, a fresh
// meeting-state record and the data-window layout).
class CMeetingWindowFace : public IMeetingWindow
{
public:
    CMeetingWindowFace();

    void Attach(CMainFrame& frame) { m_frame = &frame; }

    // IMainWindow.
    void SetParticipantCount(int count) override;
    void SetMeetingModeText(uint8_t mode) override;
    void BuildTitle() override;
    void ReplaceMeetingState(const void* record, size_t length) override;
    void TakeLayoutControl() override;
    void DropLayoutControl() override;
    void ApplyWindowLayout(const void* record, size_t length) override;
    void EnableArrowBar(bool enable) override;
    void ShowMessage(const char* text) override;
    int AskQuestion(const char* text) override;
    void PostClose() override;

    // IMeetingWindow.
    CWnd* Owner() override;
    void PostCommand(unsigned id) override;
    void RunCommand(unsigned id) override;
    void AddSystemNotice(const char* text) override;
    void Minimise() override;
    MEETING_STATE& MeetingState() override;
    bool IsMeetingLocked() const override;
    uint8_t GetDisplayMode() const override;
    bool HasLayoutRight() const override;
    const WINDOW_LAYOUT& GetLayout() const override;
    void SendWindowLayout() override;
    void SetSplitMode(uint8_t count) override;
    void ApplyLayoutCode(unsigned code) override;
    void SetChatPaneShown(bool shown) override;
    void ShowDataWindow() override;
    int GetDataPage() const override;
    void ShowDataPage(int page) override;
    void RepaintDataTabs() override;
    void EnterFullScreen() override;
    void LeaveFullScreen() override;
    bool GetFullScreenVideoUser(uint32_t* userId) const override;
    void ShowUserFullScreen(uint32_t userId, bool on) override;
    void SetBigVideoUser(uint32_t userId) override;
    void SetFirstVideoUser(uint32_t userId) override;
    CWnd* GetBigVideoWindow() override;
    CMenu* PreparePopup(POPUP popup) override;
    POINT PopupPoint() override;
    CWnd* PopupOwner() override;
    void OpenInWhiteboard(const char* path) override;

private:
    // The attached window, or null with a log line naming the verb.
    CMainFrame* Frame(const char* verb) const;

    CMainFrame* m_frame = nullptr;
    // What the record and layout verbs answer before the window is attached.
    MEETING_STATE m_noState;
    WINDOW_LAYOUT m_noLayout;
};
