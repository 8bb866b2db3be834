#pragma once
// Sockets before the headers that bring in the Windows ones.
#include <winsock2.h>

#include "CBoardOutlet.h"
#include "CBufferPool.h"
#include "CCommandLine.h"
#include "CFrameMedia.h"
#include "CLanguageManager.h"
#include "CMainFrame.h"
#include "CMeetingRecording.h"
#include "CMeetingWindowFace.h"
#include "CStandInBoardPage.h"
#include "CStandInPanes.h"
#include "CStandInVideoWall.h"
#include "CTestKit.h"
#include "CUserTable.h"
#include "ClientUtil.h"
#include "IFrameCommandTargets.h"
#include "IFrameLink.h"
#include "IFrameMedia.h"
#include "IFrameRecorder.h"
#include "IFrameSenders.h"
#include "IProcessLauncher.h"
#include "IRecorder.h"
#include "IServerMessageSink.h"
#include "MainFrameResource.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mainframetest {

// The command connection as the main window sees it: a queue the test fills
// and the senders it records.
class FakeLink : public IFrameLink
{
public:
    // Room for a burst of messages queued at once.
    FakeLink() : queue(160, 512) {}
    CBufferPool* ReceivedQueue() override { return &queue; }
    bool SendStartNotice() override
    {
        ++startNotices;
        return true;
    }
    bool SendWindowLayout(const void* record, uint8_t length) override
    {
        const unsigned char* p = static_cast<const unsigned char*>(record);
        layouts.emplace_back(p, p + length);
        return true;
    }
    bool SendWhiteboardData(const void* data, uint16_t length) override
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        board.emplace_back(p, p + length);
        return true;
    }
    void Close() override
    {
        ++closes;
        if (journal)
            journal->push_back("Close");
    }
    // Queues one received message (empty: the connection is lost).
    void Receive(const std::vector<unsigned char>& bytes)
    {
        CQueueBuffer* b = queue.GetFree(0);
        ASSERT_NE(nullptr, b);
        if (!bytes.empty())
            memcpy(b->GetData(), bytes.data(), bytes.size());
        b->SetLength((uint32_t)bytes.size());
        queue.PutFilled(b);
    }

    CBufferPool queue;
    int startNotices = 0;
    int closes = 0;
    std::vector<std::vector<unsigned char>> layouts;
    std::vector<std::vector<unsigned char>> board;
    std::vector<std::string>* journal = nullptr;
};

class FakeMedia : public IFrameMedia
{
public:
    bool ConnectAudio(uint32_t room, uint32_t user, const uint8_t* key, const char* server,
                      uint16_t port) override
    {
        keys.emplace_back(key, key + (key ? 7 : 0));
        connects.push_back(std::to_string(room) + "/" + std::to_string(user) + "/" + server + "/" +
                           std::to_string(port));
        return connectResult;
    }
    void StopAll() override { ++stops; }
    bool connectResult = true;
    std::vector<std::string> connects;
    std::vector<std::vector<uint8_t>> keys; // the session key of each connect
    int stops = 0;
};

class FakeLauncher : public IProcessLauncher
{
public:
    bool Start(const char* program, const std::string& line) override
    {
        starts.push_back(line);
        if (failWith) {
            ::SetLastError(failWith);
            return false;
        }
        return program == nullptr;
    }
    bool ShellOpen(const char* target) override
    {
        opens.push_back(target);
        return true;
    }
    bool OpenFolder(const std::string& folder) override
    {
        starts.push_back("<folder> " + folder);
        if (failWith) {
            ::SetLastError(failWith);
            return false;
        }
        return true;
    }
    std::vector<std::string> starts;
    std::vector<std::string> opens;
    // A start that fails with this system error (0: starts succeed).
    DWORD failWith = 0;
};

// The menu's senders, each message kept as its code and bytes.
class FakeSenders : public IFrameSenders
{
public:
    bool SendMeetingMode(uint8_t mode) override { return Keep(2053, {mode}); }
    bool SendLockMeeting(uint8_t flag) override { return Keep(2054, {flag}); }
    bool SendMeetingState(const void* record) override
    {
        const unsigned char* p = static_cast<const unsigned char*>(record);
        return Keep(4357, std::vector<unsigned char>(p, p + 1392));
    }
    bool SendRemoteControlEnd(uint32_t user, uint8_t value) override
    {
        return Keep(2080, {(unsigned char)user, (unsigned char)(user >> 8),
                           (unsigned char)(user >> 16), (unsigned char)(user >> 24), value});
    }
    bool Keep(uint16_t code, std::vector<unsigned char> bytes)
    {
        sent.push_back({code, std::move(bytes)});
        return true;
    }
    struct Sent
    {
        uint16_t code;
        std::vector<unsigned char> bytes;
    };
    std::vector<Sent> sent;
};

// The recorder and the windows the commands drive: every call is written to
// one journal, as "Name(arguments)".
class FakeRecorder : public IFrameRecorder
{
public:
    explicit FakeRecorder(std::vector<std::string>& journal) : calls(journal) {}
    bool StartRecord(const char* path) override
    {
        calls.push_back(std::string("StartRecord(") + path + ")");
        return startResult;
    }
    void StopRecord() override { calls.push_back("StopRecord"); }
    std::string GetErrorMsg() override { return errorText; }
    void WriteAudioData(const void* data, unsigned long length, unsigned long extra) override
    {
        calls.push_back("WriteAudioData(" + std::string(static_cast<const char*>(data), length) +
                        "," + std::to_string(extra) + ")");
    }
    void WriteChatData(const char* text, uint32_t kind) override
    {
        calls.push_back(std::string("WriteChatData(") + text + "," + std::to_string(kind) + ")");
    }
    void WriteFile(const char* path, uint32_t viewId, uint32_t page) override
    {
        calls.push_back(std::string("WriteFile(") + path + "," + std::to_string(viewId) + "," +
                        std::to_string(page) + ")");
    }
    void WriteBoardData(const void*, unsigned long length) override
    {
        calls.push_back("WriteBoardData(" + std::to_string(length) + ")");
    }
    void AddAudio(uint32_t user) override
    {
        calls.push_back("AddAudio(" + std::to_string(user) + ")");
    }
    void DelAudio(uint32_t user) override
    {
        calls.push_back("DelAudio(" + std::to_string(user) + ")");
    }
    void ShowVideoWnd(uint8_t v) override
    {
        calls.push_back("ShowVideoWnd(" + std::to_string(v) + ")");
    }
    void ShowBoardWnd(uint8_t v) override
    {
        calls.push_back("ShowBoardWnd(" + std::to_string(v) + ")");
    }
    void ShowChatWnd(uint8_t v) override
    {
        calls.push_back("ShowChatWnd(" + std::to_string(v) + ")");
    }
    void SplitVideoWnd(uint8_t v) override
    {
        calls.push_back("SplitVideoWnd(" + std::to_string(v) + ")");
    }
    void SetAudioRecord(bool on, AUDIO_RECORD_CALLBACK callback, void* context) override
    {
        calls.push_back(std::string("SetAudioRecord(") + (on ? "1" : "0") + ")");
        audioCallback = callback;
        audioContext = context;
    }
    std::vector<std::string>& calls;
    bool startResult = true;
    std::string errorText;
    AUDIO_RECORD_CALLBACK audioCallback = nullptr;
    void* audioContext = nullptr;
};

class FakeTargets : public IFrameCommandTargets
{
public:
    explicit FakeTargets(std::vector<std::string>& journal) : calls(journal) {}
    bool AskRecordingPath(CWnd*, const std::string& name, std::string* path) override
    {
        calls.push_back("AskRecordingPath(" + name + ")");
        *path = recordingPath;
        return !recordingPath.empty();
    }
    void StartRecordTimer(const std::string& path) override
    {
        calls.push_back("StartRecordTimer(" + path + ")");
    }
    void HideRecordTimer() override { calls.push_back("HideRecordTimer"); }
    void RecordVideos(bool on) override
    {
        calls.push_back(std::string("RecordVideos(") + (on ? "1" : "0") + ")");
    }
    void RecordSharedPages(IRecorder& recorder) override
    {
        calls.push_back(std::string("RecordSharedPages(") +
                        (recorder.IsRecording() ? "recording" : "idle") + ")");
    }
    void RedrawRecordButton() override { calls.push_back("RedrawRecordButton"); }
    void StartFileSend() override { calls.push_back("StartFileSend"); }
    void OpenReceiveFolder() override { calls.push_back("OpenReceiveFolder"); }
    void RequestControl() override { calls.push_back("RequestControl"); }
    void ReleaseControl() override { calls.push_back("ReleaseControl"); }
    uint32_t GetControllingUser() override { return controllingUser; }
    void EndControlled() override { calls.push_back("EndControlled"); }
    bool IsDeviceDialogShown() override { return deviceShown; }
    void ShowDeviceDialog(bool show) override
    {
        deviceShown = show;
        calls.push_back(std::string("ShowDeviceDialog(") + (show ? "1" : "0") + ")");
    }
    void ShowAbout() override { calls.push_back("ShowAbout"); }
    void ShowPanTiltSettings() override { calls.push_back("ShowPanTiltSettings"); }
    void ShowScreenConfig() override { calls.push_back("ShowScreenConfig"); }
    void ShowMeetingSettings(MEETING_STATE&, CWnd*) override
    {
        calls.push_back("ShowMeetingSettings");
    }
    void ShowLanguageDialog(CWnd*) override { calls.push_back("ShowLanguageDialog"); }
    void TrackPopup(CMenu* menu, POINT screen, CWnd* owner) override
    {
        Popup p;
        p.menu = menu ? menu->GetSafeHmenu() : nullptr;
        p.at = screen;
        p.owner = owner ? owner->GetSafeHwnd() : nullptr;
        popups.push_back(p);
    }
    void PopupVideoMenu(POINT) override { calls.push_back("PopupVideoMenu"); }
    void SendCameraCommand(int command) override
    {
        calls.push_back("Camera(" + std::to_string(command) + ")");
    }
    void StopCamera() override { calls.push_back("StopCamera"); }
    void ClearVideos() override { calls.push_back("ClearVideos"); }
    void StopTransfers() override { calls.push_back("StopTransfers"); }
    bool CaptureScreenRegion(const std::string& path) override
    {
        calls.push_back("CaptureScreenRegion(" + path + ")");
        if (captureWrites) {
            HANDLE h =
                ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (h != INVALID_HANDLE_VALUE)
                ::CloseHandle(h);
        }
        return captureResult;
    }
    void OpenWhiteboardDocument(const std::string& path) override
    {
        calls.push_back("OpenWhiteboard(" + path + ")");
    }

    struct Popup
    {
        HMENU menu;
        POINT at;
        HWND owner;
    };
    std::vector<std::string>& calls;
    std::vector<Popup> popups;
    std::string recordingPath = "C:\\rec\\Room A.Pellrund";
    uint32_t controllingUser = 0;
    bool deviceShown = false;
    bool captureResult = true;
    bool captureWrites = true;
};

// Stand-in panes that remember the order they were asked for.
class RecordingPanes : public CStandInPanes
{
public:
    CWnd* CreatePane(FRAME_PANE pane, CWnd* parent) override
    {
        order.push_back((int)pane);
        return CStandInPanes::CreatePane(pane, parent);
    }
    IFrameVideoWall* CreateVideoWall(CWnd* parent) override
    {
        order.push_back(WALL);
        return CStandInPanes::CreateVideoWall(parent);
    }
    enum { WALL = 100 };
    std::vector<int> order;
};

// The server's messages handed to a function the test may replace.
struct FakeSink : IServerMessageSink
{
    explicit FakeSink(std::function<void(const unsigned char*, size_t)>& h) : handler(h) {}
    bool TakeServerMessage(const void* data, size_t length) override
    {
        if (handler)
            handler(static_cast<const unsigned char*>(data), length);
        return true;
    }
    void WindowClosing() override {}
    std::function<void(const unsigned char*, size_t)>& handler;
};

// A main window over fakes, created as start-up creates it.
struct Fixture
{
    FakeLink link;
    FakeMedia media;
    FakeLauncher launcher;
    RecordingPanes panes;
    CStandInBoardPage boardPage{panes};
    std::vector<std::string> journal;
    FakeSenders senders;
    FakeRecorder recorder{journal};
    FakeTargets targets{journal};
    std::string programPath = "C:\\Program Files\\Halvern\\Halvern.exe";
    CUserTable users;
    LOGIN_INFO login = {};
    std::vector<DWORD> sleeps;
    std::vector<std::vector<unsigned char>> dispatched;
    // The frame's clock, in milliseconds: each dispatched message moves it
    // on by what a message costs.
    DWORD clock = 0;
    DWORD messageCostMs = 0;
    CMainFrame* frame = nullptr;
    // The window's face, as the program's composition makes it.
    std::shared_ptr<CMeetingWindowFace> face = std::make_shared<CMeetingWindowFace>();
    // The meeting recording over the fake recorder, made as the window is.
    std::unique_ptr<CMeetingRecording> recording;
    // The whiteboard page's outlet over the fake link and the recording.
    std::unique_ptr<CBoardOutlet> outlet;
    // The command targets given to the window and the recording (null: the
    // fake above).
    IFrameCommandTargets* commandTargets = nullptr;
    // What the window's message sink does with a message: by default it is
    // kept in dispatched. makeSink, when set, makes the window's sink in
    // place of that; without giveSink the window has none.
    std::function<void(const unsigned char*, size_t)> handler = [this](const unsigned char* d,
                                                                       size_t n) {
        dispatched.emplace_back(d, d + n);
        clock += messageCostMs;
    };
    std::function<std::shared_ptr<IServerMessageSink>()> makeSink;
    bool giveSink = true;
    // The meeting-locked flag the window reads.
    uint32_t meetingLocked = 0;
    // Runs between the frame's construction and the creation of its window.
    std::function<void(CMainFrame*)> beforeCreate;
    // The program's media calls (through the bound functions) in place of
    // the fake.
    bool boundMedia = false;
    CFrameMedia frameMedia;

    Fixture()
    {
        strcpy(login.serverAddress, "127.0.0.1");
        strcpy(login.roomName, "Room A");
        strcpy(login.userName, "alice");
        strcpy(login.password, "pw");
        login.roomId = 1;
        login.userId = 7;
        login.role = 0;
        login.meetingMode = 0;
        login.audioPort = 7100;
        login.audioPort2 = 7101;
        for (size_t i = 0; i < sizeof login.sessionBytes; ++i)
            login.sessionBytes[i] = static_cast<uint8_t>(0xA1 + i);
        users.AddUser(7, "alice", 0);
        link.journal = &journal;
    }
    ~Fixture() { Destroy(); }

    // Every part the window is given, as the program's composition gives
    // them (the recording made over the fakes).
    MAINFRAME_SERVICES Services()
    {
        IFrameCommandTargets* given = commandTargets ? commandTargets : &targets;
        FRAME_COMMAND_CONTEXT context;
        context.host = face.get();
        context.login = &login;
        context.users = &users;
        context.language = &g_LangManager;
        context.launcher = &launcher;
        context.programFolder = SplitPath(programPath.c_str(), SPLIT_DRIVE | SPLIT_FOLDER);
        recording.reset(new CMeetingRecording(context, recorder));
        recording->SetTargets(given);
        outlet.reset(new CBoardOutlet(link, *recording));
        MAINFRAME_SERVICES s;
        s.link = &link;
        s.media = boundMedia ? static_cast<IFrameMedia*>(&frameMedia) : &media;
        s.panes = &panes;
        s.launcher = &launcher;
        s.whiteboard = &boardPage;
        s.sleep = [this](DWORD ms) { sleeps.push_back(ms); };
        s.clock = [this] { return clock; };
        s.login = &login;
        s.users = &users;
        s.programPath = programPath;
        s.commands.senders = &senders;
        s.commands.recording = recording.get();
        s.commands.targets = given;
        s.face = face;
        s.meetingLocked = &meetingLocked;
        if (makeSink)
            s.sink = makeSink();
        else if (giveSink)
            s.sink = std::make_shared<FakeSink>(handler);
        return s;
    }

    CMainFrame* Open(bool show = true)
    {
        frame = new CMainFrame(Services());
        face->Attach(*frame);
        if (beforeCreate)
            beforeCreate(frame);
        if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
            frame = nullptr; // a failed creation deletes the frame
            return nullptr;
        }
        frame->MoveWindow(0, 0, 1000, 700);
        if (show)
            frame->ShowWindow(SW_SHOW);
        CTestKit::PumpPending();
        return frame;
    }
    void Destroy()
    {
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        frame = nullptr;
        CTestKit::PumpPending();
    }
    bool Alive() const { return frame && ::IsWindow(frame->GetSafeHwnd()); }
    // The started program's arguments after its path.
    static std::vector<std::string> Args(const std::string& line)
    {
        return CCommandLine::Split(line.c_str());
    }
};

// A window's rectangle in the frame's client coordinates.
inline CRect RectIn(CWnd* frame, CWnd* wnd)
{
    CRect r;
    wnd->GetWindowRect(&r);
    frame->ScreenToClient(&r);
    return r;
}

} // namespace mainframetest
