#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "IAudioSources.h"
#include "ICameraPanel.h"
#include "IChatPane.h"
#include "ICommandLink.h"
#include "IDeviceDialog.h"
#include "IDocumentList.h"
#include "IFileReceiver.h"
#include "ILeftPane.h"
#include "IMainWindow.h"
#include "INetDiskPage.h"
#include "IRecorder.h"
#include "IRemoteDeviceDialog.h"
#include "IScreenShare.h"
#include "IVideoLibrary.h"
#include "IVideoWall.h"
#include "IVotePane.h"
#include "IWebSharePane.h"
#include "IWhiteboard.h"

class CLogFile;

// The stand-in the dispatcher gives its handlers for a target the program
// did not name (a pane the edition lacks, one not made yet, or gone with the
// closing window). Every call does nothing but write a line naming the
// target and the code of the message in hand; a question answers no, a
// count of taken bytes 0 and a name empty.
class CMissingPart : public IMainWindow,
                     public ILeftPane,
                     public IChatPane,
                     public IVotePane,
                     public IVideoWall,
                     public IVideoLibrary,
                     public IAudioSources,
                     public IDeviceDialog,
                     public IRemoteDeviceDialog,
                     public ICameraPanel,
                     public IRecorder,
                     public IWhiteboard,
                     public IWebSharePane,
                     public IScreenShare,
                     public IDocumentList,
                     public INetDiskPage,
                     public IFileReceiver,
                     public ICommandLink
{
public:
    // part: the target's field name in DISPATCH_TARGETS; code: the code of
    // the message in hand, kept up to date by the dispatcher; log may be null.
    CMissingPart(const char* part, const uint16_t& code, CLogFile* log);

    // The line of a part of message code that was left out for want of part.
    static void Report(CLogFile* log, uint16_t code, const char* part);

    // IMainWindow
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
    // ILeftPane
    void AddUser(uint32_t userId) override;
    void RemoveUser(uint32_t userId) override;
    void RefreshUser(uint32_t userId) override;
    void ShowOwnSpeakState(uint8_t state) override;
    void ShowOwnControlState(uint8_t state) override;
    void ShowBroadcastState() override;
    // IChatPane
    void AddSystemNotice(const char* text) override;
    void AddRecipient(uint32_t userId) override;
    void RemoveRecipient(uint32_t userId) override;
    void SelectEveryone() override;
    void OnChatReceived(uint32_t recipientId, uint32_t senderId, uint32_t colour,
                        const char* payload, size_t length) override;
    // IVotePane
    void Refresh() override;
    // IVideoWall
    void RemoveUserWindow(uint32_t userId) override;
    int AddUserVideo(const char* userName, uint32_t userId) override;
    void SetUserVideoTarget(uint32_t userId, uint16_t serverPort) override;
    void DropNonBroadcastVideos() override;
    // IVideoLibrary
    void StartSend(uint32_t streamId, const char* serverAddress, uint16_t port) override;
    void StopSend() override;
    void SetVideoWidth(uint16_t oldWidth, uint16_t newWidth) override;
    // IAudioSources
    void AddSource(uint32_t userId) override;
    void DelSource(uint32_t userId) override;
    // IDeviceDialog
    void ApplyDeviceState(uint8_t state) override;
    // IRemoteDeviceDialog
    void OnSettingsQuery(uint32_t senderId, const void* payload, size_t length) override;
    void OnRemoteSettings(uint32_t senderId, const void* payload, size_t length) override;
    void ApplyReceivedSettings(uint32_t senderId, const void* payload, size_t length) override;
    // ICameraPanel
    void OnRemoteCommand(const unsigned char* bytes, size_t length) override;
    // IRecorder
    bool IsRecording() override;
    void WriteChatData(const char* text, uint32_t kind) override;
    void WriteBoardData(const void* data, size_t length) override;
    void AddAudio(uint32_t userId) override;
    void DelAudio(uint32_t userId) override;
    // IWhiteboard and IWebSharePane
    size_t OnPeerData(const unsigned char* data, size_t length) override;
    void SetEditRight(bool allowed) override;
    void SendPageSync() override;
    void SetControlRight(bool allowed) override;
    // IScreenShare
    void StartReceiving(uint32_t userId) override;
    void EndReceiving() override;
    void EndControlled() override;
    void OnControlRequest(uint32_t chairId, uint8_t request) override;
    void OnControlReply(uint32_t userId, uint8_t allowed) override;
    void OnScreenControlGrant(uint8_t granted) override;
    bool IsBroadcasting() override;
    void EndBroadcast() override;
    bool IsControlling() override;
    uint32_t GetControlledPeer() override;
    void EndControlling() override;
    // IDocumentList
    void AddFile(uint8_t entryKind, uint32_t id, uint32_t folderId, uint8_t flag, const char* name,
                 const char* secondName, const char* address) override;
    void AddDocument(uint8_t entryKind, uint32_t id, uint32_t folderId, uint8_t flag,
                     uint16_t value, uint16_t valueA, uint16_t valueB, const char* name,
                     const char* secondName, const char* path) override;
    void RemoveDocument(uint32_t id, uint8_t kind) override;
    void RenameDocument(uint32_t id, uint8_t kind, const char* name) override;
    void OnDeleteNotice(uint32_t id, uint8_t kind, uint32_t a, uint32_t b) override;
    std::string GetDocumentName(uint32_t id, uint8_t kind) override;
    void Clear() override;
    void Reload() override;
    // INetDiskPage
    void EnableControls(bool enable) override;
    void StopDocumentUpload() override;
    // IFileReceiver
    void StartFileReceive(uint32_t senderId, uint32_t fileSize, uint32_t transferId,
                          const char* name) override;
    // ICommandLink
    bool SendCommand2076(uint8_t value) override;
    bool SendCommand2078(uint32_t userId, uint8_t value) override;
    void GetResultText(uint16_t code, char* text) override;

private:
    void Left() const;

    const char* m_part;
    const uint16_t& m_code;
    CLogFile* m_log;
};
