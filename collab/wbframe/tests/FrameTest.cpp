#include "CLanguageManager.h"
#include "CLineObj.h"
#include "CDlgWbTopBar.h"
#include "CTestKit.h"
#include "CWBChange.h"
#include "CWBFrame.h"
#include "WbFrameFakes.h"
#include "WbFrameMessages.h"
#include "WbFrameResource.h"
#include "WbHostileInputs.h"
#include "SkinNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

// Little-endian record bytes built by hand, apart from the frame's writers.
struct Rec
{
    std::vector<BYTE> b;
    Rec& U8(int v)
    {
        b.push_back((BYTE)v);
        return *this;
    }
    Rec& U16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Rec& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Rec& Str(const std::string& s)
    {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Rec& Add(const std::vector<BYTE>& more)
    {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    Rec& Add(const Rec& more) { return Add(more.b); }
};

Rec Opened(uint32_t doc, int width, int height, int pages, int backgrounds,
           const std::string& title = "doc", const std::string& server = "",
           const std::string& stored = "")
{
    return Rec()
        .U8(2)
        .U32(doc)
        .U32((uint32_t)width)
        .U32((uint32_t)height)
        .U8(pages)
        .U8(backgrounds)
        .U8(1)
        .U8(5)
        .U8((int)title.size())
        .U8((int)server.size())
        .U8((int)stored.size())
        .Str(title)
        .Str(server)
        .Str(stored);
}

// A kind-1 record adding a line to a page of a document.
Rec AddLine(uint32_t doc, int page, DWORD id)
{
    CLineObj line(id);
    line.OnLButtonDown(CPoint(10, 10));
    line.OnLButtonUp(CPoint(60, 40));
    std::vector<BYTE> change;
    CWBChange::BuildAdd(change, page, &line);
    return Rec().U8(1).U32(doc).U16((int)change.size()).Add(change);
}

class WbFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "wbparent", WS_POPUP | WS_VISIBLE,
                                      0, 0, 900, 600, NULL, NULL));
        m_frame = MakeFrame(&m_parent, &m_host, &m_calls, &m_sent);
        ASSERT_NE(m_frame, nullptr);
    }
    void TearDown() override
    {
        CTestKit::CloseThreadDialogs();
        m_parent.DestroyWindow(); // the frame goes with it
        CTestKit::PumpPending();
    }
    static CWBFrame* MakeFrame(CWnd* parent, FakeHost* host,
                               std::vector<FakeTransfers::Call>* calls, SentRecords* sent)
    {
        CWBFrame* frame = new CWBFrame;
        if (!frame->CreateFrame(parent, 1, host, new FakeTransfers(calls), nullptr)) {
            delete frame;
            return nullptr;
        }
        frame->SetSendCallback(&SentRecords::Callback, sent);
        CTestKit::PumpPending();
        return frame;
    }
    size_t Feed(const Rec& r) { return m_frame->OnPeerData(r.b.data(), r.b.size()); }
    CWBView* Doc(uint32_t id) { return m_frame->Views()->FindById(id); }

    CWnd m_parent;
    FakeHost m_host;
    std::vector<FakeTransfers::Call> m_calls;
    SentRecords m_sent;
    CWBFrame* m_frame = nullptr;
};

const uint32_t kDocA = 0x11111111, kDocB = 0x22222222;

} // namespace

TEST_F(WbFrameTest, PeerRecordsAreWalkedInOrderAndTheWalkStopsWhereItShould)
{
    struct Row
    {
        const char* name;
        Rec data;
        size_t consumed;
        uint32_t active;
        int pageOfB;
        int linesOnB2;
    };
    const Rec run = Rec().U8(4).U32(kDocB).U8(6).U32(kDocB).U8(2).Add(AddLine(kDocB, 2, 0x501));
    Rec cut = Rec().U8(4).U32(kDocB).U8(6).U32(kDocB).U8(2);
    cut.b.pop_back();
    const Row rows[] = {
        {"a 4/6/1 run applies in order", run, run.b.size(), kDocB, 2, 1},
        {"a cut tail keeps the whole records before it", cut, 5, kDocB, 0, 0},
        {"kind 7 ends the walk", Rec().U8(4).U32(kDocB).U8(7).U8(6).U32(kDocB).U8(2), 5, kDocB, 0,
         0},
        {"an unknown kind ends the walk", Rec().U8(9).U8(4).U32(kDocB), 0, kDocA, 0, 0},
        {"kind 0 ends the walk", Rec().U8(0), 0, kDocA, 0, 0},
        {"a change of an unknown document is skipped by its length",
         Rec().Add(AddLine(0x999, 2, 0x502)).U8(6).U32(kDocB).U8(1),
         AddLine(0x999, 2, 0x502).b.size() + 6, kDocA, 1, 0},
        {"a change too short for its length ends the walk",
         Rec().U8(1).U32(kDocB).U16(50).U8(1).U8(2), 0, kDocA, 0, 0},
        {"records of an unknown document change nothing",
         Rec().U8(4).U32(0x999).U8(6).U32(0x999).U8(1).U8(3).U32(0x999), 16, kDocA, 0, 0},
        {"a page outside the document changes nothing", Rec().U8(6).U32(kDocB).U8(3), 6, kDocA, 0,
         0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        m_parent.DestroyWindow();
        m_calls.clear();
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "wbparent", WS_POPUP | WS_VISIBLE,
                                      0, 0, 900, 600, NULL, NULL));
        m_frame = MakeFrame(&m_parent, &m_host, &m_calls, &m_sent);
        ASSERT_NE(m_frame, nullptr);
        Rec docs = Rec().Add(Opened(kDocB, 400, 300, 3, 0)).Add(Opened(kDocA, 400, 300, 2, 0));
        ASSERT_EQ(Feed(docs), docs.b.size());
        ASSERT_EQ(m_frame->ActiveView(), Doc(kDocA));

        EXPECT_EQ(m_frame->OnPeerData(r.data.b.data(), r.data.b.size()), r.consumed);
        ASSERT_NE(Doc(kDocB), nullptr);
        EXPECT_EQ(m_frame->ActiveView()->GetDocId(), r.active);
        EXPECT_EQ(m_frame->Tabs().GetCurTabId(), r.active);
        EXPECT_EQ(Doc(kDocB)->GetCurrentPage(), r.pageOfB);
        EXPECT_EQ(Doc(kDocB)->GetDocument().GetPage(2)->GetCount(), r.linesOnB2);
        EXPECT_TRUE(m_sent.records.empty()) << "received records are not sent back";
    }
}

TEST_F(WbFrameTest, AnOpenedDocumentIsMadeSizedAndItsPagesFetched)
{
    struct Row
    {
        const char* name;
        Rec data;
        bool chair;
        SIZE size;
        int pages;
        const char* title;
        int downloads; // page files asked for, -1 none
        const char* server;
    };
    const Row rows[] = {
        {"no server address: the own server",
         Opened(kDocA, 640, 480, 3, 2, "plan", "", "s1"),
         false,
         {640, 480},
         3,
         "plan",
         2,
         "10.1.2.3"},
        {"a named server",
         Opened(kDocA, 640, 480, 1, 1, "plan", "192.168.0.5", "s1"),
         false,
         {640, 480},
         1,
         "plan",
         1,
         "192.168.0.5"},
        {"more backgrounds than pages",
         Opened(kDocA, 640, 480, 2, 5),
         false,
         {640, 480},
         2,
         "doc",
         2,
         "10.1.2.3"},
        {"no size falls back", Opened(kDocA, 0, -5, 1, 0), false, {600, 800}, 1, "doc", -1, ""},
        {"a huge size is clamped",
         Opened(kDocA, 0x7FFFFFFF, 100000, 1, 0),
         false,
         {20000, 20000},
         1,
         "doc",
         -1,
         ""},
        {"an empty title", Opened(kDocA, 300, 200, 1, 0, ""), true, {300, 200}, 1, "", -1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        m_parent.DestroyWindow();
        m_calls.clear();
        m_host.syncRequests = 0;
        m_host.chair = r.chair;
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "wbparent", WS_POPUP | WS_VISIBLE,
                                      0, 0, 900, 600, NULL, NULL));
        m_frame = MakeFrame(&m_parent, &m_host, &m_calls, &m_sent);
        ASSERT_NE(m_frame, nullptr);

        ASSERT_EQ(Feed(r.data), r.data.b.size());
        CWBView* view = Doc(kDocA);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetPageSize(), CSize(r.size));
        EXPECT_EQ(view->GetPageCount(), r.pages);
        EXPECT_STREQ(view->GetTitle(), r.title);
        EXPECT_FALSE(view->m_bOpenedHere);
        EXPECT_EQ(m_frame->ActiveView(), view);
        EXPECT_EQ(m_host.syncRequests, r.chair ? 0 : 1)
            << "only a participant asks the chair for its page";
        if (r.downloads < 0) {
            EXPECT_TRUE(m_calls.empty());
        } else {
            ASSERT_EQ(m_calls.size(), 1u);
            EXPECT_EQ(m_calls[0].what, "download");
            EXPECT_EQ(m_calls[0].doc, kDocA);
            EXPECT_EQ(m_calls[0].count, r.downloads);
            EXPECT_EQ(m_calls[0].server, r.server);
        }
        // A second announcement of the same document is not a second document.
        Feed(r.data);
        EXPECT_EQ(m_frame->Views()->GetViewCount(), 1);
    }
}

TEST_F(WbFrameTest, ZoomAndScrollRecordsChangeOnlyWhatDiffers)
{
    Feed(Opened(kDocA, 400, 3000, 1, 0));
    CComboBox& zoom = m_frame->ToolPanel().ZoomList();

    ASSERT_EQ(Feed(Rec().U8(5).U16(150).U16(100)), 5u);
    EXPECT_EQ(m_frame->Settings().zoomNum, 150);
    EXPECT_EQ(zoom.GetCurSel(), 3);
    EXPECT_EQ(Doc(kDocA)->GetZoomNum(), 150);
    // The same zoom again is not applied again.
    zoom.SetCurSel(0);
    Feed(Rec().U8(5).U16(150).U16(100));
    EXPECT_EQ(zoom.GetCurSel(), 0);
    // A zero denominator is refused: later drawing would divide by it.
    ASSERT_EQ(Feed(Rec().U8(5).U16(200).U16(0)), 5u);
    EXPECT_EQ(m_frame->Settings().zoomNum, 150);
    EXPECT_EQ(m_frame->Settings().zoomDen, 100);

    m_frame->SetWindowPos(NULL, 0, 0, 900, 400, SWP_NOZORDER);
    CTestKit::PumpPending();
    ASSERT_EQ(Feed(Rec().U8(8).U32(20)), 5u);
    EXPECT_EQ(Doc(kDocA)->GetScrollPosition().y, 200);
    Doc(kDocA)->ApplyScrollPos(0);
    Feed(Rec().U8(8).U32(20));
    EXPECT_EQ(Doc(kDocA)->GetScrollPosition().y, 0) << "the same position is not applied again";
    EXPECT_TRUE(m_sent.records.empty());
}

TEST_F(WbFrameTest, TheWritersLayOutEveryKind)
{
    m_frame->SetEditRight(TRUE);
    ASSERT_EQ(m_sent.Kinds(), (std::vector<int>{2, 4})) << "the right opens a blank document";
    CWBView* view = m_frame->ActiveView();
    ASSERT_NE(view, nullptr);
    const uint32_t doc = view->GetDocId();
    const CSize size = view->GetPageSize();
    const std::string title = (LPCTSTR)view->GetTitle();
    Rec opened = Rec()
                     .U8(2)
                     .U32(doc)
                     .U32(size.cx)
                     .U32(size.cy)
                     .U8(1)
                     .U8(0)
                     .U8(1)
                     .U8(0)
                     .U8((int)title.size())
                     .U8(0)
                     .U8(0)
                     .Str(title);
    EXPECT_EQ(m_sent.records[0], opened.b);
    EXPECT_EQ(m_sent.records[1], Rec().U8(4).U32(doc).b);

    m_sent.records.clear();
    m_frame->SendZoom(150, 100);
    m_frame->SendPageChange(view);
    m_frame->SendScrollPos(0x01020304);
    m_frame->SendDocumentClosed(0xA0B0C0D0);
    const BYTE change[] = {9, 8, 7};
    m_frame->SendChange(view, change, 3);
    ASSERT_EQ(m_sent.records.size(), 5u);
    EXPECT_EQ(m_sent.records[0], Rec().U8(5).U16(150).U16(100).b);
    EXPECT_EQ(m_sent.records[1], Rec().U8(6).U32(doc).U8(0).b);
    EXPECT_EQ(m_sent.records[2], Rec().U8(8).U32(0x01020304).b);
    EXPECT_EQ(m_sent.records[3], Rec().U8(3).U32(0xA0B0C0D0).b);
    EXPECT_EQ(m_sent.records[4], Rec().U8(1).U32(doc).U16(3).U8(9).U8(8).U8(7).b);

    // Strings longer than a length byte counts are cut before they are
    // counted, never inside a double-byte character.
    m_sent.records.clear();
    std::string longTitle;
    for (int i = 0; i < 150; ++i)
        longTitle += "\xD6\xD0"; // 300 bytes
    const std::string longServer(300, 's');
    view->m_strTitle = longTitle.c_str();
    m_frame->SendDocumentOpened(view, 0, 3, longServer.c_str(), "n");
    ASSERT_EQ(m_sent.records.size(), 1u);
    const std::vector<BYTE>& r = m_sent.records[0];
    ASSERT_GE(r.size(), 20u);
    EXPECT_EQ(r[17], 254) << "title";
    EXPECT_EQ(r[18], 255) << "server";
    EXPECT_EQ(r[19], 1) << "stored name";
    EXPECT_EQ(r.size(), 20u + 254 + 255 + 1);
    EXPECT_EQ(r.back(), 'n');
}

TEST_F(WbFrameTest, TheEditRightGatesCommandsToolsTabsPagesAndZoom)
{
    Feed(Opened(kDocA, 400, 300, 3, 0));
    Feed(Opened(kDocB, 400, 300, 1, 0));
    // Without the right: nothing changes, nothing is sent.
    m_frame->SendMessage(WM_COMMAND, ID_WB_RECT);
    EXPECT_EQ(m_frame->Settings().tool, 2);
    m_frame->SendMessage(WM_COMMAND, ID_WB_NEW);
    m_frame->SendMessage(WM_WB_SET_ZOOM, 3, 150);
    m_frame->SendMessage(WM_WB_GOTO_PAGE, 2);
    NMHDR hdr = {m_frame->Tabs().m_hWnd, IDC_WB_TABS, (UINT)TCN_SELCHANGING};
    EXPECT_EQ(m_frame->SendMessage(WM_NOTIFY, IDC_WB_TABS, (LPARAM)&hdr), -1);
    hdr.code = (UINT)TABN_CLOSING;
    EXPECT_EQ(m_frame->SendMessage(WM_NOTIFY, IDC_WB_TABS, (LPARAM)&hdr), -1);
    EXPECT_EQ(m_frame->Views()->GetViewCount(), 2);
    EXPECT_EQ(m_frame->Settings().zoomNum, 0);
    EXPECT_TRUE(m_sent.records.empty());
    EXPECT_FALSE(m_frame->ToolPanel().GetDlgItem(IDC_WB_T_RECT)->IsWindowEnabled());
    EXPECT_FALSE(m_frame->TopBar().GetDlgItem(IDC_WB_B_GOTO)->IsWindowEnabled());

    m_frame->SetEditRight(TRUE);
    EXPECT_EQ(m_frame->Views()->GetViewCount(), 2) << "documents are open: no blank one";
    EXPECT_TRUE(m_frame->ToolPanel().GetDlgItem(IDC_WB_T_RECT)->IsWindowEnabled());
    struct Tool
    {
        UINT command;
        int tool;
    };
    const Tool tools[] = {{ID_WB_ERASER, 1},        {ID_WB_SELECT, 2},    {IDC_WB_T_ICON, 3},
                          {IDC_WB_T_LINE, 4},       {ID_WB_LINE, 4},      {ID_WB_ARROW, 5},
                          {ID_WB_RECT, 6},          {ID_WB_RECTFILL, 7},  {ID_WB_ROUNDRECT, 8},
                          {ID_WB_ROUNDRECTFILL, 9}, {ID_WB_ELLIPSE, 10},  {ID_WB_ELLIPSEFILL, 11},
                          {ID_WB_TEXT, 12},         {IDC_WB_T_POLY, 13},  {IDC_WB_T_PEN, 14},
                          {ID_WB_PEN, 14},          {IDC_WB_T_PENCIL, 15}};
    for (const Tool& t : tools) {
        m_frame->SendMessage(WM_COMMAND, t.command);
        EXPECT_EQ(m_frame->Settings().tool, t.tool) << t.command;
    }
    // A tool panel button reaches the frame as its command.
    CTestKit::ClickButton(m_frame->ToolPanel().GetDlgItem(IDC_WB_T_ARROW)->m_hWnd);
    EXPECT_EQ(m_frame->Settings().tool, 5);

    // Pages of the shown document (B, one page; then A, three pages).
    m_frame->SendMessage(WM_COMMAND, ID_WB_NEXT);
    EXPECT_TRUE(m_sent.records.empty()) << "B has no second page";
    m_frame->Tabs().SelectTab(kDocA);
    hdr.code = (UINT)TCN_SELCHANGE;
    EXPECT_EQ(m_frame->SendMessage(WM_NOTIFY, IDC_WB_TABS, (LPARAM)&hdr), 0);
    EXPECT_EQ(m_frame->ActiveView(), Doc(kDocA));
    ASSERT_EQ(m_sent.records.size(), 1u);
    EXPECT_EQ(m_sent.records[0], Rec().U8(4).U32(kDocA).b);
    m_sent.records.clear();

    CDlgWbTopBar& bar = m_frame->TopBar();
    struct Goto
    {
        const char* typed;
        int page; // -1: nothing sent
    };
    const Goto gotos[] = {{"1", -1}, {" 3 ", 2}, {"3", -1}, {"4", -1},
                          {"0", -1}, {"x", -1},  {"2", 1}};
    for (const Goto& g : gotos) {
        SCOPED_TRACE(g.typed);
        m_sent.records.clear();
        const int before = Doc(kDocA)->GetCurrentPage();
        bar.SetDlgItemText(IDC_WB_B_PAGE, g.typed);
        CTestKit::ClickButton(bar.GetDlgItem(IDC_WB_B_GOTO)->m_hWnd);
        if (g.page < 0) {
            EXPECT_TRUE(m_sent.records.empty());
            EXPECT_EQ(Doc(kDocA)->GetCurrentPage(), before);
        } else {
            ASSERT_EQ(m_sent.records.size(), 1u);
            EXPECT_EQ(m_sent.records[0], Rec().U8(6).U32(kDocA).U8(g.page).b);
            EXPECT_EQ(Doc(kDocA)->GetCurrentPage(), g.page);
            char shown[16] = {0};
            bar.GetDlgItemText(IDC_WB_B_PAGE, shown, sizeof shown);
            EXPECT_EQ(atoi(shown), g.page + 1);
            bar.GetDlgItemText(IDC_WB_B_PAGES, shown, sizeof shown);
            EXPECT_STREQ(shown, "共3页");
        }
    }
    m_sent.records.clear();
    m_frame->SendMessage(WM_COMMAND, ID_WB_NEXT);
    m_frame->SendMessage(WM_COMMAND, ID_WB_NEXT);
    m_frame->SendMessage(WM_COMMAND, ID_WB_PREV);
    EXPECT_EQ(m_sent.Kinds(), (std::vector<int>{6, 6})) << "next past the last page sends nothing";
    EXPECT_EQ(Doc(kDocA)->GetCurrentPage(), 1);

    m_sent.records.clear();
    m_frame->SendMessage(WM_WB_SET_ZOOM, (WPARAM)-1, 150);
    EXPECT_TRUE(m_sent.records.empty());
    m_frame->SendMessage(WM_WB_SET_ZOOM, 3, 150);
    ASSERT_EQ(m_sent.records.size(), 1u);
    EXPECT_EQ(m_sent.records[0], Rec().U8(5).U16(150).U16(100).b);
    EXPECT_EQ(m_frame->GetZoomIndex(), 3);
    EXPECT_EQ(Doc(kDocA)->GetZoomNum(), 150);

    // Width and fill lists set the settings of new objects.
    CWbLineCombo& width = bar.WidthList();
    width.SetCurSel(6);
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_WB_WIDTH, CBN_SELCHANGE), (LPARAM)width.m_hWnd);
    EXPECT_EQ(m_frame->Settings().width, 10);
    CWbLineCombo& fill = bar.FillList();
    fill.SetCurSel(6);
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_WB_FILL, CBN_SELCHANGE), (LPARAM)fill.m_hWnd);
    EXPECT_EQ(m_frame->Settings().fill, 6);
}

TEST_F(WbFrameTest, ClosingADocumentStopsItsTransferOnEitherSide)
{
    // A picture opened here is uploaded and announced with what the upload gave.
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string picture = std::string(temp) + "wbframe_pic.BMP";
    {
        CBitmap bmp;
        HDC screen = ::GetDC(NULL);
        bmp.Attach(::CreateCompatibleBitmap(screen, 40, 30));
        ::ReleaseDC(NULL, screen);
        BITMAPINFOHEADER bi = {sizeof bi, 40, 30, 1, 24, BI_RGB};
        std::vector<BYTE> bits(((40 * 3 + 3) & ~3) * 30, 0x80);
        BITMAPFILEHEADER fh = {0x4D42, (DWORD)(sizeof fh + sizeof bi + bits.size()), 0, 0,
                               sizeof fh + sizeof bi};
        FILE* f = fopen(picture.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(&fh, sizeof fh, 1, f);
        fwrite(&bi, sizeof bi, 1, f);
        fwrite(bits.data(), bits.size(), 1, f);
        fclose(f);
    }
    m_frame->SetEditRight(TRUE);
    m_sent.records.clear();
    m_calls.clear();
    ASSERT_TRUE(m_frame->OpenDocumentFile(picture.c_str()))
        << "extensions are compared without case";
    CWBView* mine = m_frame->ActiveView();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetPageSize(), CSize(40, 30));
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].what, "upload");
    EXPECT_EQ(m_calls[0].doc, mine->GetDocId());
    ASSERT_EQ(m_sent.Kinds(), (std::vector<int>{2, 4}));
    const std::vector<BYTE>& opened = m_sent.records[0];
    EXPECT_EQ(opened[13], 1) << "pages";
    EXPECT_EQ(opened[14], 1) << "backgrounds";
    EXPECT_EQ(opened[15], 1) << "opened here";
    EXPECT_EQ(opened[16], 7) << "the upload's flag";
    EXPECT_EQ(std::string(opened.end() - 11, opened.end()), "stored-name");

    // The user closes its tab: kind 3, and the upload stops.
    m_sent.records.clear();
    m_calls.clear();
    const DWORD doc = mine->GetDocId();
    NMHDR hdr = {m_frame->Tabs().m_hWnd, IDC_WB_TABS, (UINT)TABN_CLOSING};
    m_frame->Tabs().SelectTab(doc);
    EXPECT_EQ(m_frame->SendMessage(WM_NOTIFY, IDC_WB_TABS, (LPARAM)&hdr), 0);
    EXPECT_EQ(Doc(doc), nullptr);
    ASSERT_FALSE(m_sent.records.empty());
    EXPECT_EQ(m_sent.records[0], Rec().U8(3).U32(doc).b);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].what, "cancel upload");

    // A peer's document with pages closed by the peer: the download stops.
    Feed(Opened(kDocB, 400, 300, 2, 2));
    m_calls.clear();
    ASSERT_EQ(Feed(Rec().U8(3).U32(kDocB)), 5u);
    EXPECT_EQ(Doc(kDocB), nullptr);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].what, "cancel download");
    EXPECT_EQ(m_calls[0].doc, kDocB);
    // A document without pictures has no transfer to stop.
    Feed(Opened(kDocA, 400, 300, 2, 0));
    m_calls.clear();
    Feed(Rec().U8(3).U32(kDocA));
    EXPECT_TRUE(m_calls.empty());
    DeleteFileA(picture.c_str());
}

TEST_F(WbFrameTest, ThePageShowsTheProgramsCursorsForDrawingAndChoosing)
{
    m_frame->SetEditRight(TRUE);
    CWBView* view = m_frame->ActiveView();
    ASSERT_NE(view, nullptr);
    const HINSTANCE module = GetModuleHandleA(NULL);
    const HCURSOR draw = LoadCursorA(module, MAKEINTRESOURCEA(518));
    const HCURSOR choose = LoadCursorA(module, MAKEINTRESOURCEA(520));
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(choose, nullptr);
    EXPECT_NE(draw, choose);
    struct Row
    {
        const char* name;
        UINT command;
        HCURSOR expected;
    };
    const Row rows[] = {
        {"a drawing tool", ID_WB_RECT, draw},
        {"the select tool with nothing selected", ID_WB_SELECT, choose},
        {"the eraser", ID_WB_ERASER, choose},
        {"the pen", ID_WB_PEN, draw},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_frame->SendMessage(WM_COMMAND, row.command);
        SetCursor(NULL);
        view->SendMessage(WM_SETCURSOR, (WPARAM)view->m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), row.expected);
    }
}

// The shapes peers have sent to fault or stall a paint arrive, are refused
// and logged, and the page goes on painting what else comes.
TEST_F(WbFrameTest, HostileShapesFromAPeerAreRefusedAndThePageStillPaints)
{
    const uint32_t doc = 0x11111111; // the document every payload opens
    DWORD id = 0x500;
    for (const wbinputs::Input& in : wbinputs::kBoardPayloads) {
        SCOPED_TRACE(in.name);
        m_host.logged.clear();
        ASSERT_EQ(m_frame->OnPeerData(in.bytes, in.size), in.size);
        CWBView* view = Doc(doc);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetDocument().CountObjects(), 0);
        EXPECT_TRUE(m_host.LoggedWith("refused")) << "nothing logged";
        // A line on the shown page after it: painted.
        ASSERT_EQ(Feed(AddLine(doc, view->GetCurrentPage(), ++id)), 7u + 7u + 8u + 22u);
        view->Invalidate(FALSE);
        view->UpdateWindow();
        CTestKit::Snapshot shot = CTestKit::Capture(view->m_hWnd);
        int black = 0;
        for (int x = 10; x <= 60; ++x)
            for (int y = 8; y <= 42; ++y)
                black += shot.At(x, y) == RGB(0, 0, 0);
        EXPECT_GT(black, 30) << "the line after the shape is not painted";
        Feed(Rec().U8(3).U32(doc));
        ASSERT_EQ(Doc(doc), nullptr);
    }
}

// Only the zooms a participant can choose (fitting the page, or 25 to 400
// percent) are taken from a peer; the others are refused and logged.
TEST_F(WbFrameTest, AZoomOutsideWhatCanBeChosenIsRefused)
{
    Feed(Opened(kDocA, 400, 300, 1, 0));
    struct Row
    {
        int num, den;
        int expected; // the zoom afterwards
    };
    const Row rows[] = {
        {25, 100, 25},     {400, 100, 400}, {24, 100, 400}, {401, 100, 400}, {65535, 1, 400},
        {65535, 100, 400}, {150, 50, 400},  {0, 50, 400},   {0, 100, 0},     {150, 100, 150},
    };
    for (const Row& r : rows) {
        m_host.logged.clear();
        ASSERT_EQ(Feed(Rec().U8(5).U16(r.num).U16(r.den)), 5u);
        EXPECT_EQ(m_frame->Settings().zoomNum, r.expected) << r.num << "/" << r.den;
        EXPECT_EQ(m_frame->Settings().zoomDen, 100);
        if (r.expected != 0) { // fitting computes the view's own
            EXPECT_EQ(Doc(kDocA)->GetZoomNum(), r.expected);
        }
        EXPECT_EQ(m_host.LoggedWith("refused"), r.expected != r.num || r.den != 100)
            << r.num << "/" << r.den;
    }
}

// The user scrolls the shown page: every participant is told the position.
TEST_F(WbFrameTest, AScrolledPageIsSent)
{
    Feed(Opened(kDocA, 400, 3000, 1, 0));
    m_frame->SetWindowPos(NULL, 0, 0, 900, 400, SWP_NOZORDER);
    CTestKit::PumpPending();
    m_sent.records.clear();
    Doc(kDocA)->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return !m_sent.records.empty(); }, 5000));
    EXPECT_EQ(m_sent.Kinds(), std::vector<int>{8});
    const std::vector<BYTE>& r = m_sent.records.back();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[1], 5) << "50 pixels: 5 units of 10";
    EXPECT_EQ(m_frame->Settings().nScrollPos, 5);
}

// The online-documents pane holds the list it is given, a child of the
// frame, inside its group box; its buttons hide and show it and move the
// tools beside it. A list of another window is refused.
TEST_F(WbFrameTest, TheOnlinePaneHoldsItsListAndFollowsItsButtons)
{
    CWnd* group = m_frame->GetDlgItem(IDC_WB_DOCS_GROUP);
    CWnd* open = m_frame->GetDlgItem(IDC_WB_DOCS_OPEN);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(open, nullptr);
    HWND stray = ::CreateWindowExA(0, "SysListView32", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                   m_parent.m_hWnd, NULL, NULL, NULL);
    m_frame->SetOnlineList(stray);
    EXPECT_TRUE(m_host.LoggedWith("no child of the board"));
    HWND list = ::CreateWindowExA(0, "SysListView32", "", WS_CHILD, 0, 0, 10, 10, m_frame->m_hWnd,
                                  (HMENU)CWBFrame::ONLINE_LIST_ID, NULL, NULL);
    ASSERT_NE(list, nullptr);
    m_frame->SetOnlineList(list);
    auto placeOf = [&](HWND wnd) {
        CRect r;
        ::GetWindowRect(wnd, &r);
        m_frame->ScreenToClient(&r);
        return r;
    };
    CRect client;
    m_frame->GetClientRect(&client);
    const int h = client.Height();
    EXPECT_EQ(placeOf(list), CRect(4, 9, 4 + CWBFrame::ONLINE_PANE_WIDTH - 10, 9 + h - 72));
    EXPECT_TRUE(::IsWindowVisible(list));
    EXPECT_EQ(placeOf(m_frame->ToolPanel().m_hWnd).left, CWBFrame::ONLINE_PANE_WIDTH);
    // Above the group box, so that the box does not cover it.
    bool groupBelow = false;
    for (HWND w = ::GetWindow(list, GW_HWNDNEXT); w; w = ::GetWindow(w, GW_HWNDNEXT))
        groupBelow = groupBelow || w == group->m_hWnd;
    EXPECT_TRUE(groupBelow);

    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WB_DOCS_CLOSE, BN_CLICKED), 0);
    EXPECT_FALSE(::IsWindowVisible(list));
    EXPECT_FALSE(group->IsWindowVisible());
    EXPECT_EQ(placeOf(m_frame->ToolPanel().m_hWnd).left, 0);
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WB_DOCS_OPEN, BN_CLICKED), 0);
    EXPECT_TRUE(::IsWindowVisible(list));
    EXPECT_EQ(placeOf(m_frame->ToolPanel().m_hWnd).left, CWBFrame::ONLINE_PANE_WIDTH);

    ::DestroyWindow(stray);
}

// The frame's tool bar (resource 135) shows its buttons' true-colour
// pictures over the tiled skin background: the picture's grey is
// transparent, and the bar's background is the skin's, not the button face.
TEST_F(WbFrameTest, TheToolBarShowsTrueColourPicturesOverItsSkin)
{
    CTrueColorToolBar& bar = m_frame->TopBar().ToolBar();
    ASSERT_TRUE(::IsWindow(bar.m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(bar.m_hWnd));
    HIMAGELIST images = (HIMAGELIST)bar.SendMessage(TB_GETIMAGELIST);
    ASSERT_NE(images, (HIMAGELIST)NULL);
    EXPECT_EQ(8, ImageList_GetImageCount(images));
    // The skin the background is tiled from, and the save button (blue and
    // white on the transparent grey) shown over it.
    HBITMAP skin = (HBITMAP)::LoadImageA(NULL, SKIN_SS_BKGND, IMAGE_BITMAP, 0, 0,
                                         LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    ASSERT_NE(skin, (HBITMAP)NULL) << SKIN_SS_BKGND;
    CTestKit::PumpPending();
    CTestKit::Snapshot shot = CTestKit::Capture(bar.m_hWnd);
    BITMAP info = {};
    ::GetObject(skin, sizeof info, &info);
    ASSERT_GT(info.bmWidth, 0);
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, skin);
    // The pattern starts at the bar's top-left corner.
    const COLORREF skinAtEnd = ::GetPixel(dc, (shot.width - 1) % info.bmWidth, 0);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(skin);
    const int save = bar.CommandToIndex(ID_WB_SAVE);
    ASSERT_GE(save, 0);
    CRect item;
    bar.GetItemRect(save, &item);
    int blue = 0, grey = 0;
    for (int y = item.top; y < item.bottom && y < shot.height; ++y)
        for (int x = item.left; x < item.right && x < shot.width; ++x) {
            const COLORREF c = shot.At(x, y);
            blue += GetBValue(c) > 100 && GetRValue(c) < 60 && GetGValue(c) < 60;
            grey += c == RGB(0xC0, 0xC0, 0xC0);
        }
    EXPECT_GT(blue, 20) << "the save button's picture";
    EXPECT_EQ(0, grey) << "the picture's transparent grey shows";
    EXPECT_EQ(skinAtEnd, shot.At(shot.width - 1, 0)) << "the bar's tiled skin";
}

// A board's title comes from the peer who opened it: its save dialog
// proposes only a file name of its own, so a title with folder, drive or
// stream parts cannot lead the file elsewhere.
TEST_F(WbFrameTest, TheSaveDialogProposesOnlyAFileNameOfItsOwn)
{
    const std::pair<const char*, const char*> titles[] = {
        {"plan", "plan.kqf"}, {"..\\..\\Startup\\run", "run.kqf"},
        {"C:x", "x.kqf"},     {"board:hidden", "hidden.kqf"},
        {"NUL", ""},
    };
    uint32_t doc = 0x700;
    for (const auto& t : titles) {
        m_host.proposed.clear();
        const Rec opened = Opened(++doc, 400, 300, 1, 0, t.first);
        ASSERT_EQ(Feed(opened), opened.b.size()) << t.first;
        ASSERT_EQ(m_frame->ActiveView(), Doc(doc)) << t.first;
        m_frame->SendMessage(WM_COMMAND, ID_WB_SAVE);
        EXPECT_EQ(std::vector<std::string>{t.second}, m_host.proposed) << t.first;
    }
}

// The page count of the shown document in each language's own words, one
// page in the singular.
TEST_F(WbFrameTest, ThePageCountSaysOnePageInTheSingular)
{
    char bin[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, bin, MAX_PATH);
    *(strrchr(bin, '\\') + 1) = '\0';
    g_LangManager.ScanLanguageFiles(bin);
    const struct
    {
        int codePage;
        int count;
        const char* shown;
    } cases[] = {
        {1252, 1, "1 page"}, {1252, 2, "2 pages"}, {1252, 0, "0 pages"},
        {936, 1, "共1页"},   {936, 3, "共3页"},
    };
    CDlgWbTopBar& bar = m_frame->TopBar();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.codePage) + " " + std::to_string(c.count));
        ASSERT_TRUE(g_LangManager.SelectByCodePage(c.codePage)) << "no language file in " << bin;
        bar.SetPageTexts(c.count > 0 ? 1 : 0, c.count);
        char shown[32] = {};
        bar.GetDlgItemText(IDC_WB_B_PAGES, shown, sizeof shown);
        EXPECT_STREQ(shown, c.shown);
    }
    // The later cases of this process read the program's Chinese texts.
    g_LangManager.SelectByCodePage(936);
}
