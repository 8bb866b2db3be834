#pragma once
#include "IFrameCommandTargets.h"

// Command targets for the main window's benchmarks and tests that open no
// dialog: every call reaches nothing and says so in the log, naming itself.
class CStandInCommandTargets : public IFrameCommandTargets
{
public:
    bool AskRecordingPath(CWnd* owner, const std::string& defaultName, std::string* path) override;
    void StartRecordTimer(const std::string& path) override;
    void HideRecordTimer() override;
    void RecordVideos(bool on) override;
    void RecordSharedPages(IRecorder& recorder) override;
    void RedrawRecordButton() override;
    void StartFileSend() override;
    void OpenReceiveFolder() override;
    void RequestControl() override;
    void ReleaseControl() override;
    uint32_t GetControllingUser() override;
    void EndControlled() override;
    bool IsDeviceDialogShown() override;
    void ShowDeviceDialog(bool show) override;
    void ShowAbout() override;
    void ShowPanTiltSettings() override;
    void ShowScreenConfig() override;
    void ShowMeetingSettings(MEETING_STATE& record, CWnd* owner) override;
    void ShowLanguageDialog(CWnd* owner) override;
    void TrackPopup(CMenu* menu, POINT screen, CWnd* owner) override;
    void PopupVideoMenu(POINT screen) override;
    void SendCameraCommand(int command) override;
    void StopCamera() override;
    void ClearVideos() override;
    void StopTransfers() override;
    bool CaptureScreenRegion(const std::string& path) override;
    void OpenWhiteboardDocument(const std::string& path) override;
};
