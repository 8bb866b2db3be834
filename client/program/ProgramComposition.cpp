#include "ProgramComposition.h"

#include "CBoardOutlet.h"
#include "CFrameCommandLink.h"
#include "CFrameLink.h"
#include "CFrameMedia.h"
#include "CFrameRecorder.h"
#include "CFrameSenders.h"
#include "CLanguageManager.h"
#include "CMeetingRecording.h"
#include "CMeetingWindowFace.h"
#include "CProgramDispatch.h"
#include "CProgramPanes.h"
#include "CVirtualPrinterLink.h"
#include "CWin32ProcessLauncher.h"
#include "ClientLog.h"
#include "ClientUtil.h"
#include "DispatchTargets.h"
#include "IMeetingBoard.h"
#include "PaneContext.h"
#include "WbFrameRegistration.h"

#include <memory>

namespace {
// What the composition made for one window besides its face and its
// dispatcher, held by the window; let go in the reverse order of making.
struct COMPOSED_PARTS
{
    // The edition's options the parts read.
    EDITION_OPTIONS edition;
    std::unique_ptr<IFrameLink> link;
    std::unique_ptr<IFrameMedia> media;
    std::unique_ptr<IProcessLauncher> launcher;
    std::unique_ptr<IFrameSenders> senders;
    std::unique_ptr<IFrameRecorder> recorder;
    std::unique_ptr<CMeetingRecording> recording;
    std::unique_ptr<IBoardOutlet> boardOutlet;
    std::unique_ptr<IMeetingBoard> board;
    std::unique_ptr<CProgramPanes> panes;
    // The received byte of command 2054: written by the dispatcher, read by
    // the window.
    uint32_t meetingLocked = 0;
};
} // namespace

CMainFrame* ComposeProgramWindow(const PROGRAM_WINDOW_MAKER& makeWindow, const PROGRAM_GIVEN& given,
                                 std::function<void(const PROGRAM_PARTS&)> composed)
{
    std::shared_ptr<CMeetingWindowFace> face(new CMeetingWindowFace);
    IMeetingWindow* window = face.get();
    std::shared_ptr<COMPOSED_PARTS> own(new COMPOSED_PARTS);
    own->edition = given.edition;
    PANE_CONTEXT context = DefaultPaneContext(nullptr);
    context.edition = &own->edition;

    // The connection, the media, the process launcher.
    own->link.reset(new CFrameLink);
    IFrameMedia* media = given.media;
    if (!media) {
        own->media.reset(new CFrameMedia);
        media = own->media.get();
    }
    IProcessLauncher* launcher = given.launcher;
    if (!launcher) {
        own->launcher.reset(new CWin32ProcessLauncher);
        launcher = own->launcher.get();
    }
    own->senders.reset(new CFrameSenders);
    // The whiteboard's prints make the virtual printer the default with the
    // edition's switch.
    CVirtualPrinterLink::Instance().SetDefaultSwitch(own->edition.switchDefaultPrinter);

    // The recording, which the panes and the dispatcher write to.
    own->recorder.reset(new CFrameRecorder);
    FRAME_COMMAND_CONTEXT recordingContext;
    recordingContext.host = window;
    recordingContext.login = context.login;
    recordingContext.users = context.users;
    recordingContext.language = &g_LangManager;
    recordingContext.launcher = launcher;
    recordingContext.programFolder = GetAppDirectory();
    // The whiteboard page, whose window the window creates among its pages.
    IMeetingBoard* board = given.board;
    if (!board) {
        own->board = MakeMeetingBoard(own->edition.makeWhiteboardFrame);
        board = own->board.get();
    }
    recordingContext.board = board;
    own->recording.reset(new CMeetingRecording(recordingContext, *own->recorder));
    IRecorder* recorder = &own->recording->Recorder();
    // The whiteboard page's records: to the others and into the recording.
    own->boardOutlet.reset(new CBoardOutlet(*own->link, *own->recording));
    if (board)
        board->SetOutlet(own->boardOutlet.get());

    // The dispatcher reaches the shared values and the window; the parts
    // below add their panes as they are made.
    DISPATCH_TARGETS shared;
    shared.users = context.users;
    shared.login = context.login;
    shared.meetingLocked = &own->meetingLocked;
    shared.freeFileSending = &context.login->freeFileSending;
    shared.language = context.language;
    shared.log = &g_Log;
    shared.mainWindow = window;
    shared.recorder = recorder;
    shared.whiteboard = board;
    std::shared_ptr<CProgramDispatch> dispatch(
        new CProgramDispatch(shared, std::unique_ptr<ICommandLink>(new CFrameCommandLink)));
    CProgramDispatch* gather = dispatch.get();

    // The panes with their hosts, the sharing pages, the documents and the
    // command targets.
    own->panes.reset(
        new CProgramPanes(window, board, recorder, context, [gather] { gather->Refresh(); }));
    CProgramPanes* panes = own->panes.get();
    gather->AddPart([panes](DISPATCH_TARGETS& t) { panes->FillTargets(t); });
    // The recording starts and stops the record timer, the videos and the
    // shared pages through the command targets.
    own->recording->SetTargets(&panes->CommandTargets());

    // The window, given every part.
    MAINFRAME_SERVICES services;
    services.face = face;
    services.link = own->link.get();
    services.media = media;
    services.panes = panes;
    services.launcher = launcher;
    services.whiteboard = board;
    services.sink = dispatch;
    services.meetingLocked = &own->meetingLocked;
    services.login = context.login;
    services.users = context.users;
    services.language = &g_LangManager;
    services.commands.senders = own->senders.get();
    services.commands.recording = own->recording.get();
    services.commands.targets = &panes->CommandTargets();
    PROGRAM_PARTS parts;
    parts.face = face.get();
    parts.panes = panes;
    parts.dispatch = gather;
    parts.recording = own->recording.get();
    parts.board = board;
    services.parts = std::move(own);
    dispatch.reset();
    CMainFrame* frame = makeWindow(services);
    if (!frame)
        return nullptr;
    face->Attach(*frame);
    if (composed)
        composed(parts);
    return frame;
}
