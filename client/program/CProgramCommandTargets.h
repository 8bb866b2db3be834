#pragma once
#include "IFrameCommandTargets.h"

class IBoardCommands;
class IMeetingWindow;
class IProgramPanes;

// Where every menu command and key of the program's main window goes: each
// call is handed to the part that owns it (the meeting control to the left
// pane, the camera keys, F8 and the wall's windows to the video wall, the
// recording timer, settings, pan-tilt, language and capture to the settings
// dialogs, files and remote control to the sharing pages, the document
// transfers and the captured picture to the whiteboard). A part that does
// not exist (yet) is named in the log.
class CProgramCommandTargets : public IFrameCommandTargets
{
public:
    // board: the whiteboard page's commands (null: none).
    CProgramCommandTargets(IMeetingWindow* window, IProgramPanes* panes, IBoardCommands* board);

    // Recording.
    bool AskRecordingPath(CWnd* owner, const std::string& defaultName, std::string* path) override;
    void StartRecordTimer(const std::string& path) override;
    void HideRecordTimer() override;
    void RecordVideos(bool on) override;
    void RecordSharedPages(IRecorder& recorder) override;
    void RedrawRecordButton() override;

    // File transfer and remote control.
    void StartFileSend() override;
    void OpenReceiveFolder() override;
    uint32_t GetControllingUser() override;
    void EndControlled() override;

    // The meeting control, as the left pane's button asks for it.
    void RequestControl() override;
    void ReleaseControl() override;

    // Dialogs.
    bool IsDeviceDialogShown() override;
    void ShowDeviceDialog(bool show) override;
    void ShowAbout() override;
    void ShowPanTiltSettings() override;
    void ShowScreenConfig() override;
    void ShowMeetingSettings(MEETING_STATE& record, CWnd* owner) override;
    void ShowLanguageDialog(CWnd* owner) override;
    void TrackPopup(CMenu* menu, POINT screen, CWnd* owner) override;

    // The video wall.
    void PopupVideoMenu(POINT screen) override;
    void SendCameraCommand(int command) override;
    void StopCamera() override;
    void ClearVideos() override;

    // The whiteboard.
    void StopTransfers() override;
    bool CaptureScreenRegion(const std::string& path) override;
    void OpenWhiteboardDocument(const std::string& path) override;

private:
    IMeetingWindow* m_window;
    IBoardCommands* m_board;
    IProgramPanes* m_panes;
};
