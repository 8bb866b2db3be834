// The program's main window: the meeting window of this edition, with the
// program's panes and this edition's whiteboard, audio page, microphone
// meter and video command.
#include "CDlgAudioConfig.h"
#include "CDlgLeft.h"
#include "CDlgRight.h"
#include "CMicMeter.h"
#include "CProgramPanes.h"
#include "CProgramSharing.h"
#include "CQuilletApp.h"
#include "CQuilletAudioPage.h"
#include "CQuilletBinder.h"
#include "CQuilletFrame.h"
#include "CQuilletWBFrame.h"
#include "CClientSettings.h"
#include "CCommandManager.h"
#include "CQuilletShareFrame.h"
#include "CRecorderCalls.h"
#include "CWBFrame.h"
#include "ProgramComposition.h"
#include "CWebView.h"
#include "MediaFunctionList.h"
#include "ServerWire.h"
#include "WbFrameRegistration.h"

#include <memory>

namespace {
CQuilletFrame* s_frame = nullptr;
std::unique_ptr<CQuilletAudioPage> s_audioPage;

enum : uint32_t { RECORD_BOARD_ADDRESS = 3, RECORD_BROWSING_ADDRESS = 4 };

// Addresses shown on the presentation board and in co-browsing go to the
// recorder while a recording runs.
void RecordAddress(const char* address, uint32_t kind)
{
    if (s_frame && s_frame->IsRecording())
        CRecorderCalls().WriteChatData(address, kind);
}

void RecordBrowsingAddress(const char* address) { RecordAddress(address, RECORD_BROWSING_ADDRESS); }

CWebShareFrame* MakeBoard()
{
    CQuilletShareFrame* board = new CQuilletShareFrame;
    board->SetServerAddress(g_LoginInfo.serverAddress);
    board->SetRecordAddress(
        [](const std::string& address) { RecordAddress(address.c_str(), RECORD_BOARD_ADDRESS); });
    return board;
}
} // namespace

CMainFrameBase* CreateMainFrame()
{
    RegisterWhiteboardFrame(&CQuilletWBFrame::Make);
    CDlgLeft::SetMicLevelPainter(&CMicMeter::Paint);
    CDlgRight::SetDeviceCommandAsksParticipant(true);
    CWebShareFrame::SetMaker(&MakeBoard);
    CWebView::SetNavigationRecorder(&RecordBrowsingAddress);

    CQuilletAudio* audio = g_pQuilletApp ? g_pQuilletApp->Audio() : nullptr;
    // The same composition as the later edition: panes, hosts and command targets.
    CQuilletFrame* frame = new CQuilletFrame(audio, ProgramServices());
    s_frame = frame;
    if (audio) {
        // The one window of the run starts the devices, from its start step
        // or the settings dialog.
        s_audioPage.reset(new CQuilletAudioPage(g_RavoTM, *audio, g_Settings,
                                                [] { return s_frame && s_frame->StartDevices(); }));
        CDlgAudioConfig::SetBinding(s_audioPage.get());
    }
    frame->SetPictureTarget([frame](const std::string& path) {
        if (IFrameWhiteboard* board = frame->Whiteboard())
            board->OpenDocument(path.c_str());
    });
    return frame;
}
