#include "CMissingPart.h"

#include "CLogFile.h"

CMissingPart::CMissingPart(const char* part, const uint16_t& code, CLogFile* log)
    : m_part(part), m_code(code), m_log(log)
{}

void CMissingPart::Report(CLogFile* log, uint16_t code, const char* part)
{
    if (log)
        log->Write(0, "server message %u: no %s, its part was left out\n", code, part);
}

void CMissingPart::Left() const { Report(m_log, m_code, m_part); }

void CMissingPart::SetParticipantCount(int) { Left(); }

void CMissingPart::SetMeetingModeText(uint8_t) { Left(); }

void CMissingPart::BuildTitle() { Left(); }

void CMissingPart::ReplaceMeetingState(const void*, size_t) { Left(); }

void CMissingPart::TakeLayoutControl() { Left(); }

void CMissingPart::DropLayoutControl() { Left(); }

void CMissingPart::ApplyWindowLayout(const void*, size_t) { Left(); }

void CMissingPart::EnableArrowBar(bool) { Left(); }

void CMissingPart::ShowMessage(const char*) { Left(); }

int CMissingPart::AskQuestion(const char*)
{
    Left();
    return 0;
}

void CMissingPart::PostClose() { Left(); }

void CMissingPart::AddUser(uint32_t) { Left(); }

void CMissingPart::RemoveUser(uint32_t) { Left(); }

void CMissingPart::RefreshUser(uint32_t) { Left(); }

void CMissingPart::ShowOwnSpeakState(uint8_t) { Left(); }

void CMissingPart::ShowOwnControlState(uint8_t) { Left(); }

void CMissingPart::ShowBroadcastState() { Left(); }

void CMissingPart::AddSystemNotice(const char*) { Left(); }

void CMissingPart::AddRecipient(uint32_t) { Left(); }

void CMissingPart::RemoveRecipient(uint32_t) { Left(); }

void CMissingPart::SelectEveryone() { Left(); }

void CMissingPart::OnChatReceived(uint32_t, uint32_t, uint32_t, const char*, size_t) { Left(); }

void CMissingPart::Refresh() { Left(); }

void CMissingPart::RemoveUserWindow(uint32_t) { Left(); }

int CMissingPart::AddUserVideo(const char*, uint32_t)
{
    Left();
    return 0;
}

void CMissingPart::SetUserVideoTarget(uint32_t, uint16_t) { Left(); }

void CMissingPart::DropNonBroadcastVideos() { Left(); }

void CMissingPart::StartSend(uint32_t, const char*, uint16_t) { Left(); }

void CMissingPart::StopSend() { Left(); }

void CMissingPart::SetVideoWidth(uint16_t, uint16_t) { Left(); }

void CMissingPart::AddSource(uint32_t) { Left(); }

void CMissingPart::DelSource(uint32_t) { Left(); }

void CMissingPart::ApplyDeviceState(uint8_t) { Left(); }

void CMissingPart::OnSettingsQuery(uint32_t, const void*, size_t) { Left(); }

void CMissingPart::OnRemoteSettings(uint32_t, const void*, size_t) { Left(); }

void CMissingPart::ApplyReceivedSettings(uint32_t, const void*, size_t) { Left(); }

void CMissingPart::OnRemoteCommand(const unsigned char*, size_t) { Left(); }

bool CMissingPart::IsRecording()
{
    Left();
    return false;
}

void CMissingPart::WriteChatData(const char*, uint32_t) { Left(); }

void CMissingPart::WriteBoardData(const void*, size_t) { Left(); }

void CMissingPart::AddAudio(uint32_t) { Left(); }

void CMissingPart::DelAudio(uint32_t) { Left(); }

size_t CMissingPart::OnPeerData(const unsigned char*, size_t)
{
    Left();
    return 0;
}

void CMissingPart::SetEditRight(bool) { Left(); }

void CMissingPart::SendPageSync() { Left(); }

void CMissingPart::SetControlRight(bool) { Left(); }

void CMissingPart::StartReceiving(uint32_t) { Left(); }

void CMissingPart::EndReceiving() { Left(); }

void CMissingPart::EndControlled() { Left(); }

void CMissingPart::OnControlRequest(uint32_t, uint8_t) { Left(); }

void CMissingPart::OnControlReply(uint32_t, uint8_t) { Left(); }

void CMissingPart::OnScreenControlGrant(uint8_t) { Left(); }

bool CMissingPart::IsBroadcasting()
{
    Left();
    return false;
}

void CMissingPart::EndBroadcast() { Left(); }

bool CMissingPart::IsControlling()
{
    Left();
    return false;
}

uint32_t CMissingPart::GetControlledPeer()
{
    Left();
    return 0;
}

void CMissingPart::EndControlling() { Left(); }

void CMissingPart::AddFile(uint8_t, uint32_t, uint32_t, uint8_t, const char*, const char*,
                           const char*)
{
    Left();
}

void CMissingPart::AddDocument(uint8_t, uint32_t, uint32_t, uint8_t, uint16_t, uint16_t, uint16_t,
                               const char*, const char*, const char*)
{
    Left();
}

void CMissingPart::RemoveDocument(uint32_t, uint8_t) { Left(); }

void CMissingPart::RenameDocument(uint32_t, uint8_t, const char*) { Left(); }

void CMissingPart::OnDeleteNotice(uint32_t, uint8_t, uint32_t, uint32_t) { Left(); }

std::string CMissingPart::GetDocumentName(uint32_t, uint8_t)
{
    Left();
    return {};
}

void CMissingPart::Clear() { Left(); }

void CMissingPart::Reload() { Left(); }

void CMissingPart::EnableControls(bool) { Left(); }

void CMissingPart::StopDocumentUpload() { Left(); }

void CMissingPart::StartFileReceive(uint32_t, uint32_t, uint32_t, const char*) { Left(); }

bool CMissingPart::SendCommand2076(uint8_t)
{
    Left();
    return false;
}

bool CMissingPart::SendCommand2078(uint32_t, uint8_t)
{
    Left();
    return false;
}

void CMissingPart::GetResultText(uint16_t, char* text)
{
    Left();
    text[0] = '\0';
}
