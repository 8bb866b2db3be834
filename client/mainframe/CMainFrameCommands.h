#pragma once
#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "FrameCommandContext.h"
#include "FrameCommandServices.h"
#include "ServerWire.h"

class CKeyNoticeHook;
class CLanguageManager;
class CMeetingRecording;
class CMenu;
class CUserTable;
class CWnd;
class IMeetingWindow;
class IFrameCommandTargets;
class IFrameRecorder;
class IFrameSenders;
class IProcessLauncher;
class IRecorder;
struct USER_INFO;
struct MEETING_STATE;

// The main window's commands: the menu and popup commands with their rights,
// the function keys and camera keys, the meeting recording (the given
// CMeetingRecording), the exit question and the steps of the close sequence
// that are not the frame's own.
class CMainFrameCommands
{
public:
    CMainFrameCommands(const FRAME_COMMAND_CONTEXT& context,
                       const FRAME_COMMAND_SERVICES& services);
    ~CMainFrameCommands();

    // The key notices of the frame's thread start (once the window exists)
    // and stop.
    void Attach();
    void Detach();

    // True for a command id handled here; OnCommand runs it (false when the
    // id is not one of these).
    bool Handles(UINT id) const;
    bool OnCommand(UINT id);
    // The enabled and check state of the commands whose state lies here.
    bool GetCommandState(UINT id, bool* enabled, bool* checked);
    // The key notice 0x46B: function keys on release, then the camera keys.
    LRESULT OnKeyNotice(WPARAM key, LPARAM flags);
    // Whether an Alt key is down (the camera keys need it); tests set it.
    void SetAltKeyTest(std::function<bool()> test) { m_altHeld = std::move(test); }
    // The windows the commands open (they outlive this object).
    IFrameCommandTargets& Targets() { return *m_targets; }

    // The exit question; OK closes the window.
    void AskExit();
    // The help pages in the browser.
    void OpenHelp();
    static const char* const kHelpAddress;
    // The recording player program beside the client, started from the
    // menu; a player missing or not starting is told to the user and logged.
    void OpenPlayer();
    static const char* const kPlayerProgram;
    // The recordings folder in Explorer, made when missing.
    void OpenRecordingsFolder();
    // The program folder + "Record\", made when missing; empty when it
    // cannot be made.
    std::string RecordingsFolder();
    // The texts of these complaints.
    enum : uint32_t {
        TEXT_PLAYER_MISSING = 61670,
        TEXT_PLAYER_FAILED = 61671,
        TEXT_RECORD_FOLDER_MISSING = 61672,
        TEXT_RECORD_FOLDER_FAILED = 61673,
    };

    // Recording (CMeetingRecording).
    CMeetingRecording& Recording() { return *m_recording; }
    void StartRecording();
    void StopRecording();
    bool IsRecording() const;
    // The recorder as the dispatcher and the panes write to it.
    IRecorder& Recorder();

    // The close sequence's steps: the recording ends before the connection
    // closes; the wall and the transfers after it.
    void BeforeConnectionCloses();
    void AfterConnectionClosed();

    // The whiteboard's capture: a region of the screen into the client's Temp
    // folder, then opened in the whiteboard.
    void CaptureScreenToFile();
    // Opens a file in the whiteboard while the own user holds the meeting
    // control.
    void OpenInWhiteboard(const std::string& path);
    std::string CapturePicturePath() const;

private:
    bool OwnRecord(USER_INFO* own);
    bool IsChair() const;
    // A switch of the meeting-state record inverted, the record sent whole.
    void ToggleSwitch(uint32_t MEETING_STATE::*meetingSwitch);
    void SetMeetingMode(uint8_t mode);
    void ShowPopup(int popup);
    bool OnFunctionKey(UINT key);
    // A text of the current language, the fallback without a language.
    std::string Text(unsigned id, const char* fallback) const;
    // A message box and a log line: the text of textId (fallback when the
    // language has none) with the path and the system error put in.
    void Complain(uint32_t textId, const char* fallback, const std::string& path,
                  unsigned long error);

    FRAME_COMMAND_CONTEXT m_ctx;
    IFrameSenders* m_senders;
    IFrameCommandTargets* m_targets;
    CMeetingRecording* m_recording;
    std::unique_ptr<CKeyNoticeHook> m_keyHook;
    std::function<bool()> m_altHeld;
};
