#include "CUnwiredCommandTargets.h"

#include "ClientLog.h"

namespace {
void Unwired(const char* call)
{
    g_Log.Write(0, "<CUnwiredCommandTargets::%s> no command target connected: nothing done\n",
                call);
}
} // namespace

bool CUnwiredCommandTargets::AskRecordingPath(CWnd*, const std::string&, std::string*)
{
    Unwired("AskRecordingPath");
    return false;
}

void CUnwiredCommandTargets::StartRecordTimer(const std::string&) { Unwired("StartRecordTimer"); }

void CUnwiredCommandTargets::HideRecordTimer() { Unwired("HideRecordTimer"); }

void CUnwiredCommandTargets::RecordVideos(bool) { Unwired("RecordVideos"); }

void CUnwiredCommandTargets::RecordSharedPages(IRecorder&) { Unwired("RecordSharedPages"); }

void CUnwiredCommandTargets::RedrawRecordButton() { Unwired("RedrawRecordButton"); }

void CUnwiredCommandTargets::StartFileSend() { Unwired("StartFileSend"); }

void CUnwiredCommandTargets::OpenReceiveFolder() { Unwired("OpenReceiveFolder"); }

void CUnwiredCommandTargets::RequestControl() { Unwired("RequestControl"); }

void CUnwiredCommandTargets::ReleaseControl() { Unwired("ReleaseControl"); }

uint32_t CUnwiredCommandTargets::GetControllingUser()
{
    Unwired("GetControllingUser");
    return 0;
}

void CUnwiredCommandTargets::EndControlled() { Unwired("EndControlled"); }

bool CUnwiredCommandTargets::IsDeviceDialogShown()
{
    Unwired("IsDeviceDialogShown");
    return false;
}

void CUnwiredCommandTargets::ShowDeviceDialog(bool) { Unwired("ShowDeviceDialog"); }

void CUnwiredCommandTargets::ShowAbout() { Unwired("ShowAbout"); }

void CUnwiredCommandTargets::ShowPanTiltSettings() { Unwired("ShowPanTiltSettings"); }

void CUnwiredCommandTargets::ShowScreenConfig() { Unwired("ShowScreenConfig"); }

void CUnwiredCommandTargets::ShowMeetingSettings(MEETING_STATE&, CWnd*)
{
    Unwired("ShowMeetingSettings");
}

void CUnwiredCommandTargets::ShowLanguageDialog(CWnd*) { Unwired("ShowLanguageDialog"); }

void CUnwiredCommandTargets::TrackPopup(CMenu*, POINT, CWnd*) { Unwired("TrackPopup"); }

void CUnwiredCommandTargets::PopupVideoMenu(POINT) { Unwired("PopupVideoMenu"); }

void CUnwiredCommandTargets::SendCameraCommand(int) { Unwired("SendCameraCommand"); }

void CUnwiredCommandTargets::StopCamera() { Unwired("StopCamera"); }

void CUnwiredCommandTargets::ClearVideos() { Unwired("ClearVideos"); }

void CUnwiredCommandTargets::StopTransfers() { Unwired("StopTransfers"); }

bool CUnwiredCommandTargets::CaptureScreenRegion(const std::string&)
{
    Unwired("CaptureScreenRegion");
    return false;
}

void CUnwiredCommandTargets::OpenWhiteboardDocument(const std::string&)
{
    Unwired("OpenWhiteboardDocument");
}
