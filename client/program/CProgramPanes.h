#pragma once
#include "IFramePanes.h"
#include "IProgramPanes.h"
#include "PaneContext.h"

#include <cstdint>
#include <functional>
#include <memory>

class IMeetingBoard;
class IMeetingWindow;
class CDlgChat;
class CDlgRoomList;
class CDlgVolume;
class CProgramCommandTargets;
class IFrameCommandTargets;
class CDlgLeft;
class CDlgLocalVideo;
class CDlgVoteList;
class CVideoWallPane;
class VideoControl_Dlg;
class CFramePaneHost;
class CFrameVideoHost;
class CProgramDocs;
class CProgramSettings;
class IVideoLibrary;
class IAudioSources;
class ICameraPanel;
class CProgramSharing;
class IPaneHost;
class IRecorder;
struct DISPATCH_TARGETS;

// What the program's main window is made of, pane by pane (CreatePane
// names each one): the settings dialogs, the chat pane, the video wall, the
// left pane with the participants list, its volume popup and the own video
// window, the sharing pages, the network disk, the votes, the print
// report window, the camera panel, the pan-tilt settings, the room list and
// the recording timer. Each pane reaches the main window through a host
// over it (CFramePaneHost, CFrameVideoHost, the settings' and sharing's
// hosts), the window's menu commands and keys reach the panes through the
// program's command targets installed here, and the dispatcher reaches each
// pane (and the video library, the audio manager and the recorder) through
// the targets this object fills in (FillTargets) whenever it says they
// changed. The main window owns this object and the panes it makes.
class CProgramPanes : public IFramePanes, public IProgramPanes
{
public:
    // window: the main window being built; recorder: the window's meeting
    // recording; context: the participant table, login record, command
    // manager and language manager the panes work with (its host is this
    // object's); targetsChanged: called whenever a pane the dispatcher
    // reaches was made.
    CProgramPanes(IMeetingWindow* window, IMeetingBoard* board, IRecorder* recorder,
                  const PANE_CONTEXT& context, std::function<void()> targetsChanged);
    ~CProgramPanes() override;

    CWnd* CreatePane(FRAME_PANE pane, CWnd* parent) override;
    IFrameVideoWall* CreateVideoWall(CWnd* parent) override;
    bool OwnedByFrame(FRAME_PANE pane) override;
    void InitDevices() override;
    void StartOwnPreview() override;
    void ShowHeadCount(int count) override;
    void AddSystemNotice(const char* text) override;
    void ReloadMeetingDocuments() override;

    // The dispatcher's targets of the panes made so far, the sharing pages'
    // and the documents' among them.
    void FillTargets(DISPATCH_TARGETS& targets);

    // IProgramPanes: what the hosts reach.
    CDlgChat* ChatPane() override { return m_chat; }
    CDlgLeft* LeftPane() override { return m_left; }
    CDlgRoomList* RoomList() override { return m_roomList; }
    CWnd* PanTiltSettings() override { return m_panTilt; }
    CVideoWallPane* VideoWall() override { return m_wall; }
    CDlgLocalVideo* LocalVideo() override;
    VideoControl_Dlg* CameraPanel() override { return m_camera; }
    CProgramSharing& Sharing() override { return *m_sharing; }
    IRecorder& Recorder() override { return *m_recorder; }
    bool IsRecording() const override;

    CDlgVoteList* VotePane() { return m_votes; }
    CDlgVolume* VolumePopup() { return m_volume.get(); }
    // Where the window's menu commands and keys go.
    IFrameCommandTargets& CommandTargets();
    IPaneHost* PaneHost();
    // The settings and media dialogs.
    CProgramSettings& Settings() override { return *m_settings; }

private:
    // The dispatcher's targets follow the panes made so far.
    void UpdateTargets();

    IMeetingWindow* m_window;
    IMeetingBoard* m_board;
    IRecorder* m_recorder;
    std::function<void()> m_targetsChanged;
    PANE_CONTEXT m_ctx;
    std::unique_ptr<CFramePaneHost> m_paneHost;
    std::unique_ptr<CFrameVideoHost> m_videoHost;
    std::unique_ptr<CProgramCommandTargets> m_commandTargets;
    std::unique_ptr<CDlgVolume> m_volume;
    std::unique_ptr<CDlgLocalVideo> m_localVideo;
    std::unique_ptr<IVideoLibrary> m_videoLink;
    std::unique_ptr<IAudioSources> m_audioLink;
    std::unique_ptr<ICameraPanel> m_cameraLink;
    std::unique_ptr<CProgramSharing> m_sharing;
    std::unique_ptr<CProgramDocs> m_docs;
    CDlgChat* m_chat = nullptr;
    CDlgLeft* m_left = nullptr;
    CDlgVoteList* m_votes = nullptr;
    CDlgRoomList* m_roomList = nullptr;
    CWnd* m_panTilt = nullptr;
    CVideoWallPane* m_wall = nullptr;
    VideoControl_Dlg* m_camera = nullptr;
    std::unique_ptr<CProgramSettings> m_settings;
};
