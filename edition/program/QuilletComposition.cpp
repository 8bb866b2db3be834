// The earlier edition's main window: the meeting window of this edition,
// with the program's panes, and the options that give this edition its
// whiteboard, presentation board, audio page, microphone meter and video
// command.
#include "QuilletComposition.h"

#include "CDefaultPrinter.h"
#include "CCommandManager.h"
#include "CMicMeter.h"
#include "CQuilletAudioPage.h"
#include "CQuilletBinder.h"
#include "CQuilletFrame.h"
#include "CQuilletShareFrame.h"
#include "CQuilletWBFrame.h"
#include "CRecorderCalls.h"
#include "CVirtualPrinterLink.h"
#include "ClientLog.h"
#include "CClientSettings.h"
#include "IMeetingBoard.h"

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

IAudioPageBinding* AudioPage() { return s_audioPage.get(); }
} // namespace

EDITION_OPTIONS QuilletEditionOptions()
{
    EDITION_OPTIONS options;
    options.makeWhiteboardFrame = &CQuilletWBFrame::Make;
    options.makeShareBoard = &MakeBoard;
    options.recordNavigation = &RecordBrowsingAddress;
    options.paintMicLevel = &CMicMeter::Paint;
    options.deviceCommandAsksParticipant = true;
    options.audioPageBinding = &AudioPage;
    options.installVirtualPrinter = &InstallVirtualPrinter;
    // The older spooler and profile calls only.
    options.switchDefaultPrinter = &CDefaultPrinter::Switch;
    return options;
}

CQuilletFrame* ComposeQuilletWindow(CQuilletAudio* audio, const EDITION_OPTIONS& edition,
                                    PROGRAM_GIVEN given,
                                    std::function<void(const PROGRAM_PARTS&)> composed)
{
    // The same composition as the later edition: panes, hosts and command targets.
    CQuilletFrame* frame = nullptr;
    IBoardCommands* board = nullptr;
    given.edition = edition;
    ComposeProgramWindow(
        [audio, &frame](const MAINFRAME_SERVICES& services) {
            return frame = new CQuilletFrame(audio, services);
        },
        given,
        [&board, &composed](const PROGRAM_PARTS& parts) {
            board = parts.board;
            if (composed)
                composed(parts);
        });
    if (!frame) {
        g_Log.Write(0, "<ComposeQuilletWindow> the main window was not made\n");
        return nullptr;
    }
    s_frame = frame;
    s_audioPage.reset();
    if (audio) {
        // The one window of the run starts the devices, from its start step
        // or the settings dialog.
        s_audioPage.reset(new CQuilletAudioPage(g_RavoTM, *audio, g_Settings,
                                                [] { return s_frame && s_frame->StartDevices(); }));
    }
    frame->SetPictureTarget([board](const std::string& path) {
        if (!board || !board->OpenDocument(path.c_str()))
            g_Log.Write(0, "<CQuilletFrame> the picture \"%s\" was not opened on the board\n",
                        path.c_str());
    });
    return frame;
}
