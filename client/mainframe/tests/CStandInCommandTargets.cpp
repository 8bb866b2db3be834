#include "CStandInCommandTargets.h"

#include "ClientLog.h"

namespace {
void Unwired(const char* call)
{
    g_Log.Write(0, "<CStandInCommandTargets::%s> a stand-in: nothing done\n", call);
}
} // namespace

bool CStandInCommandTargets::AskRecordingPath(CWnd*, const std::string&, std::string*)
{
    Unwired("AskRecordingPath");
    return false;
}

void CStandInCommandTargets::StartRecordTimer(const std::string&) { Unwired("StartRecordTimer"); }

void CStandInCommandTargets::HideRecordTimer() { Unwired("HideRecordTimer"); }

void CStandInCommandTargets::RecordVideos(bool) { Unwired("RecordVideos"); }

void CStandInCommandTargets::RecordSharedPages(IRecorder&) { Unwired("RecordSharedPages"); }

void CStandInCommandTargets::RedrawRecordButton() { Unwired("RedrawRecordButton"); }

void CStandInCommandTargets::StartFileSend() { Unwired("StartFileSend"); }

void CStandInCommandTargets::OpenReceiveFolder() { Unwired("OpenReceiveFolder"); }

void CStandInCommandTargets::RequestControl() { Unwired("RequestControl"); }

void CStandInCommandTargets::ReleaseControl() { Unwired("ReleaseControl"); }

uint32_t CStandInCommandTargets::GetControllingUser()
{
    Unwired("GetControllingUser");
    return 0;
}

void CStandInCommandTargets::EndControlled() { Unwired("EndControlled"); }

bool CStandInCommandTargets::IsDeviceDialogShown()
{
    Unwired("IsDeviceDialogShown");
    return false;
}

void CStandInCommandTargets::ShowDeviceDialog(bool) { Unwired("ShowDeviceDialog"); }

void CStandInCommandTargets::ShowAbout() { Unwired("ShowAbout"); }

void CStandInCommandTargets::ShowPanTiltSettings() { Unwired("ShowPanTiltSettings"); }

void CStandInCommandTargets::ShowScreenConfig() { Unwired("ShowScreenConfig"); }

void CStandInCommandTargets::ShowMeetingSettings(MEETING_STATE&, CWnd*)
{
    Unwired("ShowMeetingSettings");
}

void CStandInCommandTargets::ShowLanguageDialog(CWnd*) { Unwired("ShowLanguageDialog"); }

void CStandInCommandTargets::TrackPopup(CMenu*, POINT, CWnd*) { Unwired("TrackPopup"); }

void CStandInCommandTargets::PopupVideoMenu(POINT) { Unwired("PopupVideoMenu"); }

void CStandInCommandTargets::SendCameraCommand(int) { Unwired("SendCameraCommand"); }

void CStandInCommandTargets::StopCamera() { Unwired("StopCamera"); }

void CStandInCommandTargets::ClearVideos() { Unwired("ClearVideos"); }

void CStandInCommandTargets::StopTransfers() { Unwired("StopTransfers"); }

bool CStandInCommandTargets::CaptureScreenRegion(const std::string&)
{
    Unwired("CaptureScreenRegion");
    return false;
}

void CStandInCommandTargets::OpenWhiteboardDocument(const std::string&)
{
    Unwired("OpenWhiteboardDocument");
}
