#pragma once

class CDlgChat;
class CDlgLeft;
class CDlgLocalVideo;
class CDlgRoomList;
class CProgramSettings;
class CProgramSharing;
class CVideoWallPane;
class CWnd;
class IRecorder;
class VideoControl_Dlg;

// What the program's hosts and command targets reach of its pane set: the
// panes made so far (null until made), the sharing pages, the settings
// dialogs and the window's recording. The pane set implements it; the
// hosts never see the pane set itself, which makes them.
class IProgramPanes
{
public:
    virtual ~IProgramPanes() = default;

    virtual CDlgChat* ChatPane() = 0;
    virtual CDlgLeft* LeftPane() = 0;
    virtual CDlgRoomList* RoomList() = 0;
    virtual CWnd* PanTiltSettings() = 0;
    virtual CVideoWallPane* VideoWall() = 0;
    // The own video window while its window lives.
    virtual CDlgLocalVideo* LocalVideo() = 0;
    virtual VideoControl_Dlg* CameraPanel() = 0;
    virtual CProgramSharing& Sharing() = 0;
    virtual CProgramSettings& Settings() = 0;
    // The main window's meeting recording, and whether it runs.
    virtual IRecorder& Recorder() = 0;
    virtual bool IsRecording() const = 0;
};
