// The player's whiteboard against real windows: recorded runs open
// documents, add and remove drawing objects, turn pages and zoom, and what
// the page view shows is read back from its pixels.
#include <gtest/gtest.h>

#include "afxwin.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CAnswerProbe.h"
#include "CPlayerBoardFrame.h"
#include "CPlayerBoardView.h"
#include "CPlayerBoardViewMan.h"
#include "CTestKit.h"
#include "CWBPicture.h"
#include "CWBPictureCache.h"
#include "CWBPictureLoader.h"
#include "CWBPictureNotice.h"
#include "IBoardBackgrounds.h"
#include "BoardRuns.h"
#include "TestImages.h"
#include "WbHostileInputs.h"

namespace {

using namespace board_runs;
using Bytes = BoardBytes;

class FakeBackgrounds : public caskel::IBoardBackgrounds
{
public:
    bool ReadBackground(uint32_t viewId, uint32_t page, std::vector<uint8_t>* bytes) override
    {
        asked.push_back({viewId, page});
        auto file = files.find(page);
        if (file != files.end()) {
            *bytes = file->second;
            return true;
        }
        if (page != pictured)
            return false;
        *bytes = SolidBitmap(kBlue);
        return true;
    }
    uint32_t pictured = 1;
    // Pages whose picture is these bytes.
    std::map<uint32_t, std::vector<uint8_t>> files;
    std::vector<std::pair<uint32_t, uint32_t>> asked;
};

class PlayerBoard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW));
        ASSERT_TRUE(owner.CreateEx(0, cls, "board test", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 420, 320,
                                   NULL, NULL));
        owner.ShowWindow(SW_SHOWNOACTIVATE);
        board = new caskel::CWBFrame;
        ASSERT_TRUE(board->CreateBoard(&owner, 7));
        board->MoveWindow(0, 0, 400, 300);
        board->SetBackgrounds(&backgrounds);
    }
    void TearDown() override
    {
        if (owner.m_hWnd)
            owner.DestroyWindow();
    }
    size_t Play(const Bytes& run) { return board->OnBoardData(run.data(), run.size()); }
    // The active page view as it shows now.
    CTestKit::Snapshot Shot()
    {
        caskel::CWBView* view = board->GetViewManager()->GetActiveView();
        EXPECT_NE(nullptr, view);
        if (!view)
            return {};
        view->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return CTestKit::Capture(view->m_hWnd);
    }

    CWnd owner;
    caskel::CWBFrame* board = nullptr;
    FakeBackgrounds backgrounds;
};

TEST_F(PlayerBoard, ObjectsAreDrawnOnTheirPageAndRemovedOnesGo)
{
    backgrounds.pictured = 99;
    ASSERT_GT(Play(Joined({Open(7, 200, 150, 2, "doc"), AddBox(7, 0, 1, {10, 10, 60, 40})})), 0u);
    CTestKit::Snapshot shot = Shot();
    EXPECT_EQ(kRed, shot.At(30, 20));
    EXPECT_EQ(kWhite, shot.At(100, 100)) << "the page without a background is white";
    EXPECT_EQ(kGrey, shot.At(300, 200)) << "outside the page";

    // An object for the other page adds without showing here.
    Play(AddBox(7, 1, 2, {100, 80, 150, 120}));
    ASSERT_EQ(1u, board->Documents().size());
    EXPECT_EQ((std::vector<int>{1, 1}), board->Documents()[0].objects);
    EXPECT_EQ(kWhite, Shot().At(120, 100));

    Play(Remove(7, 0, 1));
    EXPECT_EQ(kWhite, Shot().At(30, 20));
    EXPECT_EQ((std::vector<int>{0, 1}), board->Documents()[0].objects);

    Play(Page(7, 1));
    shot = Shot();
    EXPECT_EQ(1, board->Documents()[0].currentPage);
    EXPECT_EQ(kRed, shot.At(120, 100));
    EXPECT_EQ(kWhite, shot.At(30, 20));
}

TEST_F(PlayerBoard, ZoomRescalesEveryViewAndItsDrawing)
{
    backgrounds.pictured = 99;
    Play(Joined({Open(7, 200, 150, 1, "a"), AddBox(7, 0, 1, {40, 40, 100, 80})}));
    caskel::CWBView* view = board->GetViewManager()->FindView(7);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(200, view->GetTotalSize().cx);

    Play(Zoom(50));
    EXPECT_EQ(50, board->Zoom());
    EXPECT_EQ(100, view->GetTotalSize().cx);
    EXPECT_EQ(75, view->GetTotalSize().cy);
    CTestKit::Snapshot shot = Shot();
    EXPECT_EQ(kRed, shot.At(35, 30));
    EXPECT_EQ(kWhite, shot.At(60, 60)) << "inside the box only before the zoom";
    EXPECT_EQ(kGrey, shot.At(150, 100)) << "outside the halved page";
    CRect client = view->DocToClient(CRect(40, 40, 100, 80));
    EXPECT_EQ(CRect(20, 20, 50, 40), client);

    // A base other than 100 or a zoom outside 25..400 changes nothing.
    for (const Bytes& z : {Zoom(20), Zoom(500), Zoom(200, 50)})
        Play(z);
    EXPECT_EQ(50, board->Zoom());
    EXPECT_EQ(100, view->GetTotalSize().cx);
}

TEST_F(PlayerBoard, PageBackgroundsComeFromTheRecording)
{
    backgrounds.pictured = 1;
    Play(Joined({Open(9, 200, 150, 2, "pictures"), Page(9, 1)}));
    CTestKit::Snapshot shot = Shot();
    EXPECT_EQ(kBlue, shot.At(100, 70)) << "the recorded picture fills the page";
    EXPECT_EQ(kGrey, shot.At(300, 200));
    ASSERT_FALSE(backgrounds.asked.empty());
    EXPECT_EQ(9u, backgrounds.asked.back().first);
    EXPECT_EQ(1u, backgrounds.asked.back().second);

    // A page whose picture the recording lacks stays white.
    Play(Page(9, 0));
    EXPECT_EQ(kWhite, Shot().At(100, 70));
}

TEST_F(PlayerBoard, RunsStopWhereTheirRecordsEndOrAreNotTheBoards)
{
    const Bytes open = Open(7, 200, 150, 2, "doc");
    const Bytes add = AddBox(7, 0, 1, {10, 10, 60, 40});
    Bytes cut = add;
    cut.resize(cut.size() - 3);
    struct Case
    {
        const char* what;
        Bytes run;
        size_t used;
        int objects;
    } cases[] = {
        {"whole run", Joined({open, add}), open.size() + add.size(), 1},
        {"the end record stops the walk", Joined({open, {7}, add}), open.size(), 0},
        {"an unknown kind stops the walk", Joined({open, {9, 0, 0, 0, 0}, add}), open.size(), 0},
        {"a cut record stops the walk", Joined({open, cut}), open.size(), 0},
        {"a change for a document not open is passed over",
         Joined({open, AddBox(8, 0, 1, {0, 0, 5, 5}), add}), open.size() + 2 * add.size(), 1},
        {"a page outside the document changes nothing", Joined({open, Page(7, 2), add}),
         open.size() + 6 + add.size(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->CloseAll();
        EXPECT_EQ(c.used, Play(c.run));
        ASSERT_EQ(1u, board->Documents().size());
        EXPECT_EQ(0, board->Documents()[0].currentPage);
        EXPECT_EQ(c.objects, board->Documents()[0].objects[0]);
    }
}

TEST_F(PlayerBoard, DocumentsOpenActivateCloseAndClearRebuildsFromTheStart)
{
    const Bytes stream = Joined({Open(1, 200, 150, 1, "one"), AddBox(1, 0, 1, {10, 10, 60, 40}),
                                 Open(2, 300, 200, 3, "two")});
    Play(stream);
    caskel::CWBViewManView* manager = board->GetViewManager();
    ASSERT_EQ(2, manager->GetViewCount());
    EXPECT_EQ(2u, board->ActiveView());
    caskel::CWBView* one = manager->FindView(1);
    caskel::CWBView* two = manager->FindView(2);
    EXPECT_FALSE(one->IsWindowVisible());
    EXPECT_TRUE(two->IsWindowVisible());
    CRect fill, inside;
    manager->GetClientRect(&inside);
    two->GetClientRect(&fill);
    EXPECT_EQ(inside.Width(),
              fill.Width() +
                  ((two->GetStyle() & WS_VSCROLL) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0));

    Bytes activate{4};
    Put32(activate, 1);
    Play(activate);
    EXPECT_EQ(1u, board->ActiveView());
    EXPECT_EQ(kRed, Shot().At(30, 20));

    Bytes close{3};
    Put32(close, 1);
    Play(close);
    EXPECT_EQ(1, manager->GetViewCount());
    EXPECT_EQ(0u, board->ActiveView()) << "closing the shown document shows none";

    // A seek empties the board; the stream from its start rebuilds it.
    ::SendMessageA(board->m_hWnd, WM_USER + 501, 0, 0);
    EXPECT_EQ(0, manager->GetViewCount());
    ::SendMessageA(board->m_hWnd, WM_USER + 500, reinterpret_cast<WPARAM>(stream.data()),
                   static_cast<LPARAM>(stream.size()));
    ASSERT_EQ(2u, board->Documents().size());
    EXPECT_EQ("one", board->Documents()[0].name);
    EXPECT_EQ((std::vector<int>{1}), board->Documents()[0].objects);
    EXPECT_EQ((std::vector<int>{0, 0, 0}), board->Documents()[1].objects);
}

} // namespace

// Recorded board runs holding the shapes that peers sent to fault or stall
// a paint: the shape is left out, and the page, at any zoom the player
// takes, goes on painting what else the recording holds.
TEST_F(PlayerBoard, RecordedShapesBeyondThePageAreLeftOutAndThePageStillPaints)
{
    backgrounds.pictured = 99;
    const uint32_t doc = 0x11111111; // the document every run opens
    DWORD id = 0x700;
    for (const wbinputs::Input& in : wbinputs::kBoardPayloads) {
        SCOPED_TRACE(in.name);
        EXPECT_EQ(in.size, Play(Bytes(in.bytes, in.bytes + in.size)));
        ASSERT_EQ(1u, board->Documents().size());
        const caskel::CWBFrame::Document shown = board->Documents()[0];
        int objects = 0;
        for (int n : shown.objects)
            objects += n;
        EXPECT_EQ(0, objects);
        for (uint16_t zoom : {100, 400}) {
            Play(Zoom(zoom));
            Play(AddBox(doc, shown.currentPage, ++id, {5, 5, 30, 30}));
            CTestKit::Snapshot shot = Shot();
            EXPECT_EQ(kRed, shot.At(10 * zoom / 100, 10 * zoom / 100)) << "at " << zoom;
        }
        Play(Zoom(100));
        Play(Bytes{3, 0x11, 0x11, 0x11, 0x11});
        ASSERT_EQ(0u, board->Documents().size());
    }
}

// A recorded page whose picture takes seconds to decode: the player's
// window answers all the while (a placeholder shows), the picture shows once
// its thread has drawn it, and turning the page, zooming or closing drops
// what is being drawn.
TEST_F(PlayerBoard, ALargeRecordedPictureNeverHoldsTheWindowAndShowsWhenDrawn)
{
    const int cx = 4000, cy = 3000;
    backgrounds.files[1] = TestImages::MakeJpeg(cx, cy, 3, 90);
    CWBPictureCache::Shared().Clear();

    // What the window would be held for, drawing it on its own thread.
    DWORD alone = 0;
    {
        CWBPicture picture;
        const std::vector<uint8_t>& bytes = backgrounds.files[1];
        ASSERT_TRUE(picture.Load(bytes.data(), static_cast<DWORD>(bytes.size())));
        CClientDC dc(&owner);
        CBitmap bitmap;
        const DWORD start = ::GetTickCount();
        ASSERT_TRUE(picture.Render(&dc, cx, cy, bitmap));
        alone = ::GetTickCount() - start;
    }

    Play(Joined({Open(7, cx, cy, 2, "large"), AddBox(7, 1, 1, {10, 10, 60, 40})}));
    caskel::CWBView* view = board->GetViewManager()->FindView(7);
    ASSERT_NE(nullptr, view);
    view->UpdateWindow();
    const LONG drawnBefore = CWBPictureLoader::DrawnCount();
    DWORD longest = 0;
    bool waiting = false, placeholder = false, shown = false, repainted = false;
    {
        // While it runs the test does nothing on the window's thread but
        // turn the page and pump: every wait it sees is the view's.
        CAnswerProbe probe;
        Play(Page(7, 1));
        view->UpdateWindow();
        waiting = view->IsPictureWaiting();
        placeholder = CTestKit::Capture(view->m_hWnd).At(200, 150) == RGB(232, 232, 232);
        shown = CTestKit::PumpUntil([&] { return !view->IsPictureWaiting(); }, 120000);
        view->UpdateWindow();
        // What the screen shows, with no painting asked for: the ready
        // message has the page painted anew.
        HDC dc = ::GetDC(view->m_hWnd);
        repainted = ::GetPixel(dc, 200, 150) != RGB(232, 232, 232) &&
                    ::GetPixel(dc, 300, 250) != RGB(232, 232, 232);
        ::ReleaseDC(view->m_hWnd, dc);
        longest = probe.LongestGap();
        EXPECT_GT(probe.Answered(), 0);
    }
    printf("the player's window waited at most %lu ms; drawing the picture alone takes %lu ms\n",
           (unsigned long)longest, (unsigned long)alone);
    CTestKit::Snapshot shot = CTestKit::Capture(view->m_hWnd);
    CTestKit::SaveShot(shot, "player-large-picture");
    ASSERT_TRUE(shown) << "the picture never came";
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(placeholder) << "no placeholder while the picture was drawn";
    EXPECT_TRUE(repainted) << "the placeholder stays once the picture is ready";
    EXPECT_GT(PatternPixels(shot), 1000) << "the picture does not show";
    EXPECT_EQ(kRed, shot.At(30, 30)) << "the page's shapes lie over it";
    EXPECT_GT(BandText(shot), 20) << "more pixels than a drawing makes: the reduced notice";
    EXPECT_EQ(drawnBefore + 1, CWBPictureLoader::DrawnCount());
    // Drawn on the window's thread, the picture held it for as long as
    // drawing it alone took; off it, the window answers within a fraction.
    // Both measures scatter on a busy machine; the drawing itself is counted
    // on the loader's thread above.
    EXPECT_LT(longest, std::max<DWORD>(alone * 3 / 4, 250))
        << "the window waited " << longest << " ms; drawing the picture alone takes " << alone
        << " ms";

    // Shown again: at once, from what was drawn.
    Play(Page(7, 0));
    Play(Page(7, 1));
    view->UpdateWindow();
    EXPECT_FALSE(view->IsPictureWaiting());
    EXPECT_GT(PatternPixels(CTestKit::Capture(view->m_hWnd)), 1000);
    EXPECT_EQ(drawnBefore + 1, CWBPictureLoader::DrawnCount());

    // At another zoom it is drawn anew; turning the page meanwhile drops it.
    const LONG cancelledBefore = CWBPictureLoader::CancelledCount();
    const LONG startedBefore = CWBPictureLoader::StartedCount();
    Play(Zoom(50));
    view->UpdateWindow();
    EXPECT_TRUE(view->IsPictureWaiting());
    // A busy machine may not have begun it yet: the page turns while it
    // is being drawn.
    ASSERT_TRUE(CTestKit::PumpUntil(
        [&] { return CWBPictureLoader::StartedCount() > startedBefore; }, 60000))
        << "the drawing at the new zoom never began";
    ASSERT_TRUE(view->IsPictureWaiting()) << "drawn before the page could turn";
    Play(Page(7, 0));
    EXPECT_FALSE(view->IsPictureWaiting());
    EXPECT_TRUE(CTestKit::PumpUntil(
        [&] { return CWBPictureLoader::CancelledCount() > cancelledBefore; }, 60000))
        << "the drawing for the page left went on";
    view->UpdateWindow();
    EXPECT_LT(PatternPixels(CTestKit::Capture(view->m_hWnd)), 100);
    EXPECT_EQ(drawnBefore + 1, CWBPictureLoader::DrawnCount());

    // Another zoom while it is drawn drops it too.
    Play(Page(7, 1));
    view->UpdateWindow();
    EXPECT_TRUE(view->IsPictureWaiting());
    Play(Zoom(25));
    view->UpdateWindow();
    EXPECT_TRUE(view->IsPictureWaiting()) << "asked for anew at the new zoom";
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return !view->IsPictureWaiting(); }, 120000));
    view->UpdateWindow();
    EXPECT_GT(PatternPixels(CTestKit::Capture(view->m_hWnd)), 300);

    // The board empties while a picture is drawn: the view's thread is
    // stopped with it, and nothing comes to the window that is gone.
    Play(Zoom(100));
    CWBPictureCache::Shared().Clear();
    view->UpdateWindow();
    EXPECT_TRUE(view->IsPictureWaiting());
    board->CloseAll();
    EXPECT_EQ(0, board->GetViewManager()->GetViewCount());
    CTestKit::PumpFor(300);
}

// A recorded page picture that claims 20000 x 20000 pixels in 156 bytes is
// refused with the notice band, and the window answers all the while.
TEST_F(PlayerBoard, ARecordedPictureClaimingTooManyPixelsIsRefusedWithTheBand)
{
    backgrounds.files[1] = ClaimsTooMuch();
    ASSERT_EQ(156u, backgrounds.files[1].size());
    Play(Joined({Open(7, 300, 200, 2, "claims"), AddBox(7, 1, 1, {10, 40, 60, 80})}));
    caskel::CWBView* view = board->GetViewManager()->FindView(7);
    ASSERT_NE(nullptr, view);
    bool settled = false;
    DWORD longest = 0;
    {
        CAnswerProbe probe;
        Play(Page(7, 1));
        view->UpdateWindow();
        settled = CTestKit::PumpUntil([&] { return !view->IsPictureWaiting(); }, 60000);
        view->UpdateWindow();
        // The refusal may come before the probe's first question: the
        // window goes on answering.
        EXPECT_TRUE(CTestKit::PumpUntil([&] { return probe.Answered() > 0; }, 60000));
        longest = probe.LongestGap();
    }
    printf("the player's window waited at most %lu ms\n", (unsigned long)longest);
    ASSERT_TRUE(settled);
    CTestKit::Snapshot shot = CTestKit::Capture(view->m_hWnd);
    CTestKit::SaveShot(shot, "player-picture-refused");
    EXPECT_GT(shot.Count(CWBPictureNotice::kBandColour), 300 * 10) << "no band";
    EXPECT_GT(BandText(shot), 20) << "the band says nothing";
    EXPECT_EQ(kRed, shot.At(30, 60)) << "the page's shapes still show";
    EXPECT_EQ(kWhite, shot.At(150, 150)) << "the page stays white";

    // Another page has no band.
    Play(Page(7, 0));
    shot = Shot();
    EXPECT_EQ(0, shot.Count(CWBPictureNotice::kBandColour));
}
