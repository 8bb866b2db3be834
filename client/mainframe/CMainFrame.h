#pragma once
#include "CDlgArrowBar.h"
#include "CDlgBigVideo.h"
#include "CDlgRestoreBar.h"
#include "CDlgSplitter.h"
#include "CMainFrameBase.h"
#include "CMainFrameTab.h"
#include "CMenuBar.h"
#include "FrameCommandServices.h"
#include "IFramePanes.h"
#include "IFrameWhiteboard.h"
#include "IMeetingWindow.h"
#include "IServerMessageSink.h"
#include "MeetingState.h"
#include "ServerWire.h"
#include "WindowLayout.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CUserTable;
class CLanguageManager;
class CMainFrameCommands;
class IFrameLink;
class IFrameMedia;
class IFrameVideoWall;
class IProcessLauncher;

// What the main window works with. The program's composition makes every
// part before the window and gives it here; the window makes none of its
// own. Without the face, the panes, the whiteboard page, the link, the
// media, the launcher or the commands' senders, recorder and targets the window names what is missing
// in the log and is not created. Each null member below "defaults" takes the
// program's value (Sleep, GetTickCount, the login record, the participant
// table and the language manager).
struct MAINFRAME_SERVICES
{
    // The window's face, made by the program's composition over this window:
    // what the window's commands, recording and small panes reach it
    // through. The window keeps it as long as it lives.
    std::shared_ptr<IMeetingWindow> face;
    IFrameLink* link = nullptr;
    IFrameMedia* media = nullptr;
    IFramePanes* panes = nullptr;
    IProcessLauncher* launcher = nullptr;
    // The whiteboard page, made by the composition; the window creates its
    // window among its pages. It outlives the window.
    IFrameWhiteboard* whiteboard = nullptr;
    // The received server messages go here (without one each is dropped
    // with a log line). The window keeps it and lets it go first, before
    // the panes it reaches.
    std::shared_ptr<IServerMessageSink> sink;
    // The meeting-locked flag the dispatcher writes (the received byte of
    // command 2054); null: the window's own.
    uint32_t* meetingLocked = nullptr;
    // What the composition made for this window (the parts named above and
    // what they need), kept as long as the window lives and let go last.
    std::shared_ptr<void> parts;
    // Defaults.
    std::function<void(DWORD)> sleep;
    // The milliseconds the drain's slice is measured by (GetTickCount).
    std::function<DWORD()> clock;
    LOGIN_INFO* login = nullptr;
    CUserTable* users = nullptr;
    CLanguageManager* language = nullptr;
    // The program path the restart starts; empty: the running program's.
    std::string programPath;
    // The menu commands' senders, recorder and the windows they open.
    FRAME_COMMAND_SERVICES commands;
    // The earlier edition's menu: no language choice, and these commands
    // left out.
    bool languageMenu = true;
    std::vector<UINT> removedCommands;
};

// The client's main window: a skinned frame that holds every pane of the
// meeting, drives the connection from the UI thread with two timers
// (start-up step, received-message drain; the connection keeps itself
// alive), lays the panes out by
// the window layout that the controlling participant may impose on all
// others, keeps the meeting-state record and builds the title. When the
// connection breaks it offers to start the client again.
class CMainFrame : public CMainFrameBase
{
public:
    enum { POPUP_COUNT = IMeetingWindow::POPUP_COUNT };
    typedef IMeetingWindow::POPUP POPUP;
    enum : UINT_PTR { TIMER_START = 1000, TIMER_DRAIN = 1500 };
    enum {
        LEFT_PANE_WIDTH = 200,
        VIDEO_COLUMN_WIDTH = 170,
        GAP = 5,
        MIN_TRACK_WIDTH = 640,
        MIN_TRACK_HEIGHT = 480,
        TAB_WIDTH = 67,
        TAB_HEIGHT = 27,
        RESTART_DELAY_MS = 5000,
        // The most messages, and the longest time, one drain tick takes.
        DRAIN_SLICE_MESSAGES = 64,
        DRAIN_SLICE_MS = 100,
        // The split of one large video among up to six small ones.
        BIG_VIDEO_SPLIT = 262,
    };
    static const char* const kProductCaption;

    explicit CMainFrame(const MAINFRAME_SERVICES& services = MAINFRAME_SERVICES());
    ~CMainFrame() override;

    // Received server messages go to the given sink on the UI thread;
    // without one a message is dropped with a log line.
    void DispatchServerMessage(const unsigned char* data, size_t length);

    // The window itself, its commands and the chat pane's
    // system lines.
    CWnd* Owner() { return this; }
    void PostCommand(unsigned id);
    void RunCommand(unsigned id);
    void AddSystemNotice(const char* text);

    // Layout.
    void RecalcPanes(BOOL noSend);
    // The frame, its panes and all their controls painted again.
    void RedrawPanes();
    void ApplyWindowLayout(const void* record, size_t length);
    void SendWindowLayout();
    void TakeLayoutControl();
    void DropLayoutControl();
    bool HoldsLayoutControl() const { return m_layoutControl; }
    const WINDOW_LAYOUT& GetLayout() const { return m_layout; }
    const WINDOW_LAYOUT& GetSavedLayout() const { return m_savedLayout; }
    void EnterFullScreen();
    void LeaveFullScreen();
    void ShowUserFullScreen(uint32_t userId, bool on);
    bool GetFullScreenVideoUser(uint32_t* userId) const;
    void SetSplitMode(uint8_t count);
    void SetBigVideoUser(uint32_t userId);
    void SetFirstVideoUser(uint32_t userId);
    CWnd* GetBigVideoWindow();
    void ShowDataWindow();
    int GetDataPage() const;
    void ShowDataPage(int page);
    void RepaintDataTabs();
    // A layout code 0 to 17 of the arrow bar and the layout buttons.
    void ApplyLayoutCode(unsigned code);

    // The small panes' questions.
    uint8_t GetDisplayMode() const { return m_layout.displayMode; }
    bool HasLayoutRight() const;
    void SetChatPaneShown(bool shown);
    bool IsChatPaneShown() const { return m_chatShown; }

    // Title.
    void SetMeetingModeText(uint8_t mode);
    void SetParticipantCount(int count);
    void SetConferenceName(const char* name);
    void UpdateTitle();
    // Builds the title at once, or, while a drain tick runs, once when it
    // ends: a burst of joins rebuilds it once per tick, not once per join.
    void BuildTitle();
    const std::string& GetTitleText() const { return m_titleText; }

    // The meeting-state record.
    MEETING_STATE& MeetingState() { return m_meetingState; }
    // The meeting-locked flag (the received byte of command 2054).
    uint32_t* MeetingLockedFlag() { return m_meetingLocked; }
    bool IsMeetingLocked() const { return *m_meetingLocked != 0; }
    // Replaces the held record by a received one; a record of another size
    // is dropped. The title follows the bulletin.
    void ReplaceMeetingState(const void* record, size_t length);
    std::string GetBulletin() const;

    // The arrow bar's buttons follow the right to change the layout.
    void EnableArrowBar(bool enable);
    // Information box; OK/Cancel question; WM_CLOSE posted.
    void ShowMessage(const char* text);
    int AskQuestion(const char* text);
    void PostClose();
    void Minimise();

    // The popups of the function keys, made ready for showing (items enabled
    // and checked as the meeting stands). Null for a popup not loaded.
    CMenu* PreparePopup(POPUP popup);
    // The centre of the window, and the video wall's window or the window
    // itself.
    POINT PopupPoint();
    CWnd* PopupOwner();
    CMenu* GetPopup(POPUP popup)
    {
        return m_popups[popup].GetSafeHmenu() ? m_popups[popup].GetSubMenu(0) : nullptr;
    }
    // Enabled and check state of a menu command as the update pass gives it.
    bool GetCommandState(UINT id, bool* enabled, bool* checked);

    void OnConnectionLost();

    // Commands, function keys and recording (CMainFrameCommands).
    CMainFrameCommands& Commands() { return *m_commands; }
    void AskExit();
    void StartRecording();
    void StopRecording();
    bool IsRecording() const;
    void CaptureScreenToFile();
    void OpenInWhiteboard(const char* path);
    // The caption's close button asks before leaving; its maximise button
    // opens the help pages.
    void OnCloseButton() override;
    void OnMaxRestore() override;

    // Language texts applied (TRUE) or written out to the language file (FALSE).
    virtual void ApplyLanguageTexts(BOOL apply);

    // Parts, for the code that wires the panes and for tests.
    CMenuBar& MenuBar() { return m_menuBar; }
    CMainFrameTab& TabStrip() { return m_tab; }
    CDlgSplitter& Splitter() { return m_splitter; }
    CDlgArrowBar& ArrowBar() { return m_arrowBar; }
    CDlgRestoreBar& RestoreBar() { return m_restoreBar; }
    CDlgBigVideo& BigVideo() { return m_bigVideo; }
    CWnd* GetPane(FRAME_PANE pane) { return m_paneWnds[pane]; }
    IFrameVideoWall* VideoWall() { return m_wall.get(); }
    // The client rectangle the panes share (below the menu bar).
    CRect GetPaneArea();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnAutoDialogResult(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyNotice(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSplitterMoved(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLayoutCode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLanguageChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTabFullScreen();
    afx_msg void OnTabRestore();
    DECLARE_MESSAGE_MAP()

private:
    void AddLanguageMenu();
    bool CreatePane(FRAME_PANE pane, CWnd* parent);
    void DrainQueue();
    void BuildTitleNow();
    void OnStartStep();
    void GrowOverScreen();
    void RestoreMaximised();
    void ApplyLayout(const WINDOW_LAYOUT& next);
    std::string MeetingModeText() const;
    std::string LoadText(UINT id, const char* fallback) const;

    // Services.
    // Whether every part the window needs was given.
    bool PartsGiven(const MAINFRAME_SERVICES& services) const;

    std::shared_ptr<IMeetingWindow> m_face;
    std::shared_ptr<void> m_parts;
    bool m_partsGiven = false;
    IFrameLink* m_link;
    IFrameMedia* m_media;
    IFramePanes* m_panes;
    IProcessLauncher* m_launcher;
    std::function<void(DWORD)> m_sleep;
    std::function<DWORD()> m_clock;
    LOGIN_INFO* m_login;
    CUserTable* m_users;
    CLanguageManager* m_lang;
    std::string m_programPath;
    bool m_languageMenuWanted = true;
    std::vector<UINT> m_removedCommands;
    std::unique_ptr<CMainFrameCommands> m_commands;
    std::shared_ptr<IServerMessageSink> m_sink;
    IFrameWhiteboard* m_whiteboard = nullptr;

    // Windows.
    CMenuBar m_menuBar;
    CMainFrameTab m_tab;
    CDlgSplitter m_splitter;
    CDlgArrowBar m_arrowBar;
    CDlgRestoreBar m_restoreBar;
    CDlgBigVideo m_bigVideo;
    CWnd* m_paneWnds[PANE_COUNT] = {};
    bool m_paneOwned[PANE_COUNT] = {};
    std::unique_ptr<IFrameVideoWall> m_wall;
    CMenu m_popups[POPUP_COUNT];
    CMenu m_languageMenu;

    // State.
    WINDOW_LAYOUT m_layout;
    WINDOW_LAYOUT m_savedLayout;
    bool m_layoutControl = false;
    bool m_chatShown = true;
    // The chat pane's height as made or as the splitter left it (-1: not
    // yet taken from the pane).
    int m_chatHeight = -1;
    bool m_inRecalc = false;
    // A drain tick runs (its handler may show a modal box meanwhile).
    bool m_draining = false;
    // A title asked for during the drain tick, built when it ends.
    bool m_titleDue = false;
    MEETING_STATE m_meetingState;
    uint32_t m_ownMeetingLocked = 0;
    uint32_t* m_meetingLocked = &m_ownMeetingLocked;
    std::string m_confName;
    std::string m_countText;
    // The meeting mode the title names (0xFF: none).
    uint8_t m_meetingMode = 0xFF;
    std::string m_titleText;
};
