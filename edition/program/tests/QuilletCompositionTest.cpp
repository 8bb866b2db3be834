// This edition's main window as its program puts it together: the options
// its application object is made with reach, through the composition, each
// part that reads them, in a meeting on an embedded stand-in server.
#include "ProgramPanesFixture.h"

#include "CDefaultPrinter.h"
#include "CProgramSharing.h"
#include "CQuilletApp.h"
#include "CQuilletAudio.h"
#include "CQuilletBinder.h"
#include "CQuilletFrame.h"
#include "CQuilletShareFrame.h"
#include "CQuilletWBFrame.h"
#include "CSkinSlider.h"
#include "CVirtualPrinterLink.h"
#include "FakeRavoTM.h"
#include "MediaVideoResource.h"
#include "QuilletComposition.h"

using namespace program_panes_test;

namespace {

class QuilletComposition : public ProgramPanes
{
protected:
    void SetUp() override
    {
        ProgramPanes::SetUp();
        FakeRavoTM::Reset();
        savedRavoTM = g_RavoTM;
        g_RavoTM = ravotm;
        // The options as the program's application object carries them; the
        // parts the fixture gives carry none of their own.
        const EDITION_OPTIONS appEdition = CQuilletApp().Edition();
        realBoard = true;
        // The pictures stay here: no file-transfer library in this test.
        SetWhiteboardTransfersFactory(nullptr);
        compose = [this, appEdition](const PROGRAM_GIVEN& given,
                                     std::function<void(const PROGRAM_PARTS&)> composed) {
            PROGRAM_GIVEN parts = given;
            parts.edition = EDITION_OPTIONS();
            return static_cast<CMainFrame*>(
                ComposeQuilletWindow(&audio, appEdition, parts, std::move(composed)));
        };
    }
    void TearDown() override
    {
        ProgramPanes::TearDown();
        SetWhiteboardTransfersFactory(&CWBFrameTransfers::MakeForClient);
        g_RavoTM = savedRavoTM;
    }

    RAVOTM_FUNCTIONS ravotm = FakeRavoTM::Functions();
    RAVOTM_FUNCTIONS savedRavoTM = {};
    MEDIA_FUNCTIONS mediaTable = FakeRavoTM::Media();
    CClientSettings settings;
    // what the audio told the user; a composed window in a meeting says nothing
    std::vector<UINT> messages;
    CQuilletAudio audio{ravotm, mediaTable, settings, [this](UINT id) { messages.push_back(id); }};
};

} // namespace

TEST_F(QuilletComposition, TheEditionsOptionsActInTheWindowItsProgramComposes)
{
    Open(1);
    HostJoins(1);
    const uint32_t own = g_LoginInfo.userId;

    // The whiteboard page and the presentation board are this edition's.
    EXPECT_NE(nullptr, dynamic_cast<CQuilletWBFrame*>(board)) << "the shared whiteboard page";
    EXPECT_NE(nullptr, dynamic_cast<CQuilletShareFrame*>(panes->Sharing().Presentation()))
        << "the shared presentation board";

    // The audio page is bound to this edition's audio engine: it asked
    // RavoTM for its levels when it was made.
    EXPECT_FALSE(FakeRavoTM::Only("D_G_GetFECTypeCount").empty())
        << "the audio page works through the audio manager";

    // The microphone's level (3 from the audio manager) is painted in the
    // left pane's slider; the meter stays where it was.
    CDlgLeft& left = *panes->LeftPane();
    left.OnLevelTick();
    EXPECT_EQ(3, left.GetMicSlider().m_nLevel) << "the level was not painted in the slider";
    EXPECT_EQ(0, left.GetMicMeter().GetPos()) << "the pane's own meter shows the level";

    // The video window's device command asks its participant, also on the
    // own window (where there is nobody to ask): the local settings stay
    // hidden there.
    // The settings dialogs stay open while they are looked at: the closer
    // of stray dialogs would hide them.
    boxes.reset();
    CDlgRight& wall = panes->VideoWall()->Wall();
    CSettingsDialogs& dialogs = panes->Settings().Dialogs();
    const struct
    {
        uint32_t user;
        bool deviceShown, remoteShown;
    } cases[] = {{own, false, false}, {hostId, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user == own ? "own window" : "host's window");
        dialogs.Device().ShowWindow(SW_HIDE);
        dialogs.Remote().ShowWindow(SW_HIDE);
        wall.SetSelectedUser(c.user);
        wall.SendMessage(WM_COMMAND, ID_VIDEO_DEVICE, 0);
        CTestKit::PumpPending();
        EXPECT_EQ(c.deviceShown, dialogs.Device().IsWindowVisible() != FALSE);
        EXPECT_EQ(c.remoteShown, dialogs.Remote().IsWindowVisible() != FALSE);
    }
    dialogs.Remote().ShowWindow(SW_HIDE);

    // A whiteboard print switches the default printer with this edition's
    // switch.
    const CVirtualPrinterLink::DEFAULT_SWITCH quilletSwitch = &CDefaultPrinter::Switch;
    EXPECT_EQ(quilletSwitch, CVirtualPrinterLink::Instance().GetDefaultSwitch());

    // Nothing of the audio failed meanwhile.
    EXPECT_TRUE(messages.empty()) << messages.size() << " audio messages, the first "
                                  << (messages.empty() ? 0 : messages.front());
}
