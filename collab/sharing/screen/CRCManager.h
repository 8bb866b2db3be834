#pragma once
#include "CLangDialog.h"
#include "CRCViewHost.h"
#include "CRefusalHold.h"
#include "CSkinButton.h"
#include "IScreenShare.h"
#include "RCShareBlock.h"

#include <cstdint>
#include <string>
#include <vector>

class CAutoDialog;
class CLogFile;
class CUserTable;
class IRCHost;

// What the page needs to know of the meeting when it is made.
struct RC_SETUP
{
    CUserTable* users = nullptr;
    IRCHost* host = nullptr;
    CLogFile* log = nullptr;
    uint32_t ownUserId = 0;
    uint32_t roomId = 0;
    std::string serverAddress;
    uint16_t applicationPort = 0;
    // Folder of the sharing program, with a trailing backslash.
    std::string programFolder;
    // The bytes of this login's reply the client does not interpret, handed
    // to the sharing program as they came (its proof at the server).
    uint8_t sessionKey[7] = {};
};

// The screen-broadcast page: keeps the mode of this computer (idle,
// broadcasting, watching, controlled, controlling), exchanges the broadcast
// and remote-control commands with the server, drives the sharing program
// through the shared block and hosts its view (CRCViewHost).
class CRCManager : public CLangDialog, public IScreenShare
{
public:
    enum : UINT { IDD = 434 };
    enum : uint32_t {
        MODE_IDLE = 0,
        MODE_BROADCASTING = 1,
        MODE_WATCHING = 2,
        MODE_CONTROLLED = 3,
        MODE_CONTROLLING = 4
    };
    enum : UINT {
        TIMER_LAYOUT = 100,
        BAND_HEIGHT = 25,
        IDC_VIEW_HOST = 2124,
        IDC_CONTROLLERS = 2125
    };
    // How long the questions wait for the user: control of this computer,
    // and of the own broadcast screen (the user is presenting meanwhile).
    enum : int { CONTROL_QUESTION_SECONDS = 10, BROADCAST_QUESTION_SECONDS = 30 };
    // Room beside a skinned button's text, and beside a check box's.
    enum : int { TEXT_MARGIN = 12, CHECK_MARGIN = 20 };

    explicit CRCManager(const RC_SETUP& setup);
    ~CRCManager() override;

    BOOL CreatePage(CWnd* parent);

    // IScreenShare (the dispatcher and the participants list).
    void StartReceiving(uint32_t userId) override;
    void EndReceiving() override;
    void EndControlled() override;
    void OnControlRequest(uint32_t askerId, uint8_t request) override;
    void OnControlReply(uint32_t userId, uint8_t answer) override;
    void OnScreenControlGrant(uint8_t granted) override;
    bool IsBroadcasting() override { return m_mode == MODE_BROADCASTING; }
    void EndBroadcast() override;
    bool IsControlling() override { return m_mode == MODE_CONTROLLING; }
    uint32_t GetControlledPeer() override { return m_controlledPeer; }
    void EndControlling() override;
    // The participants list: asks the server to let this computer control
    // that participant's (2078 with 1); false when this computer is busy or
    // the participant is unknown or itself.
    bool RequestControl(uint32_t userId);
    // The participant last asked whose answer has not come yet (0: none).
    uint32_t GetAskedPeer() const { return m_askedPeer; }

    bool IsReceiving() const { return m_mode == MODE_WATCHING; }
    bool IsControlled() const { return m_mode == MODE_CONTROLLED; }
    uint32_t GetMode() const { return m_mode; }
    uint32_t GetAsker() const { return m_asker; }
    double GetZoom() const { return m_zoom; }
    bool GetFit() const { return m_fit; }
    const std::string& GetBlockName() const { return m_blockName; }
    CRCShareBlock& Block() { return m_block; }
    // The question to the user while it is open (null otherwise), and the
    // participant it is about.
    CAutoDialog* GetQuestion() const { return m_question; }
    uint32_t GetQuestionUser() const { return m_questionUser; }
    // The watchers the user let control his broadcast screen.
    const std::vector<uint32_t>& GetBroadcastGrants() const { return m_broadcastGrants; }
    // What the page's band says of who controls this screen ("" when nobody).
    std::string GetControllersText() const;
    // Where the sharing program's view shows in the page.
    CRCViewHost& ViewHost() { return m_viewHost; }

    // Behind "桌面广播" and "停止广播".
    void OnBroadcastButton();
    void StartBroadcast();
    // Takes the options the user chose ("设置" in mode 1 does this after its
    // dialog): fit, 8-bit compression and the window to share.
    void ApplyOptions(bool fit, bool compress8, HWND shared);

    // The page's buttons follow its mode (the left pane asks again when the
    // own meeting control changes).
    void UpdateButtons();

    // The view buttons.
    void OnFit();
    void OnOriginalSize();
    void OnZoomIn();
    void OnZoomOut();

    // The texts of the current language; the buttons are sized to them.
    void TranslateTexts(BOOL apply) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnTimer(UINT id);
    afx_msg void OnOptions();
    afx_msg void OnSettings();
    afx_msg LRESULT OnNotify(WPARAM, LPARAM);
    afx_msg LRESULT OnViewDrawn(WPARAM, LPARAM);
    afx_msg LRESULT OnQuestionAnswer(WPARAM answer, LPARAM);
    afx_msg LRESULT OnControlNamed(WPARAM viewer, LPARAM granted);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    void OpenBlock();
    void CloseBlock();
    void PostCommand(uint32_t command);
    void OnStatus(uint32_t status);
    void LayoutView();
    // The view shows in modes 2 and 4 only.
    void ShowViewHost();
    // The participant whose screen the view shows.
    void Watch(uint32_t userId);
    void SetViewFields();
    void ApplyZoom();
    void EndQuestion();
    // Asks the user about a participant, unanswered a refusal after the
    // seconds given; false when no question could be shown.
    bool Ask(uint32_t kind, unsigned textId, uint32_t userId, int seconds);
    // The broadcast's grants: into the block, and into the band's line.
    void SetBroadcastGrants(const std::vector<uint32_t>& grants);
    void ShowControllers();
    // Tells the host when this computer's being controlled starts or ends.
    void ShowControlled(bool controlled);
    std::string UserName(uint32_t userId);
    void Log(const char* text);

    CSkinButton m_buttons[8];
    // The buttons' widths as the template made them (0: not yet taken).
    int m_templateWidths[8] = {};
    CRCViewHost m_viewHost;
    CButton m_saveBandwidth;
    uint32_t m_asker = 0;
    uint32_t m_controlledPeer = 0;
    uint32_t m_askedPeer = 0;
    bool m_fit = true;
    CRCShareBlock m_block;
    HANDLE m_mapping = NULL;
    std::string m_blockName;
    uint32_t m_mode = MODE_IDLE;
    double m_zoom = 1.0;

    RC_SETUP m_setup;
    CAutoDialog* m_question = nullptr;
    // What the open question asks: control of this computer, or of the
    // broadcast screen; and whom it is about.
    enum : uint32_t { QUESTION_CONTROL = 1, QUESTION_BROADCAST = 2 };
    uint32_t m_questionKind = 0;
    uint32_t m_questionUser = 0;
    // Who was refused lately is not asked about again for a while.
    CRefusalHold m_refusals;
    std::vector<uint32_t> m_broadcastGrants;
    CStatic m_controllers;
    HBRUSH m_bandBrush = NULL;
    // What the host was last told of this computer being controlled.
    bool m_controlledShown = false;
};
