#include "CLineObj.h"
#include "CEllipseObj.h"
#include "CRectfillObj.h"
#include "CAnswerProbe.h"
#include "CTestKit.h"
#include "CTextObj.h"
#include "CWBChange.h"
#include "CWBPicture.h"
#include "CWBPictureCache.h"
#include "CWBPictureLoader.h"
#include "CWBView.h"
#include "CWBViewManView.h"
#include "TestImages.h"
#include "WbHostileInputs.h"
#include "WbRecords.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <stdio.h>
#include <string>

namespace {

struct Sent
{
    std::vector<std::vector<BYTE>> records;
    static void Callback(void* ctx, CWBView*, const BYTE* p, UINT n)
    {
        static_cast<Sent*>(ctx)->records.emplace_back(p, p + n);
    }
};

class WbViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "wb", WS_POPUP | WS_VISIBLE, 0, 0,
                                      700, 500, NULL, NULL));
        m_settings.zoomNum = 100;
        m_settings.color = RGB(255, 0, 0);
        m_settings.pfnChange = &Sent::Callback;
        m_settings.pChangeContext = &m_sent;
        m_view = new CWBView;
        ASSERT_TRUE(m_view->CreateView(&m_parent, 1, &m_settings));
        ASSERT_TRUE(m_view->GetDocument().CreateBlank(2, 0));
        m_view->Rescale();
        m_view->ShowWindow(SW_SHOW);
        CTestKit::PumpPending();
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        CTestKit::PumpPending();
    }
    void UseTool(int tool)
    {
        m_settings.tool = tool;
        m_view->ResetForTool(TRUE);
    }
    void Mouse(UINT msg, int x, int y, WPARAM keys = 0)
    {
        CTestKit::SendMouse(m_view->m_hWnd, msg, CPoint(x, y), keys);
    }
    void Drag(int x0, int y0, int x1, int y1)
    {
        Mouse(WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, (x0 + x1) / 2, (y0 + y1) / 2, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, x1, y1, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, x1, y1);
    }
    CWBPage* Page(int i = 0) { return m_view->GetDocument().GetPage(i); }
    // An object added as a peer's record would add it.
    void PeerAdd(CDrawObj* obj, int page = 0)
    {
        std::vector<BYTE> rec;
        ASSERT_TRUE(CWBChange::BuildAdd(rec, page, obj));
        delete obj;
        m_view->ApplyChange(rec.data(), (UINT)rec.size());
    }
    const std::vector<BYTE>& Last() { return m_sent.records.back(); }

    CWnd m_parent;
    WB_SETTINGS m_settings;
    Sent m_sent;
    CWBView* m_view = nullptr;
};

std::string WbToHexView(const std::vector<BYTE>& bytes)
{
    std::string s;
    char b[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        sprintf(b, i ? " %02x" : "%02x", bytes[i]);
        s += b;
    }
    return s;
}

CLineObj* Line(DWORD id, int x0, int y0, int x1, int y1)
{
    CLineObj* l = new CLineObj(id);
    l->OnLButtonDown(CPoint(x0, y0));
    l->OnLButtonUp(CPoint(x1, y1));
    return l;
}

} // namespace

TEST_F(WbViewTest, EachDrawingToolMakesItsObjectAndSendsIt)
{
    struct Row
    {
        int tool;
        int type;
    };
    const Row rows[] = {{4, WB_LINE},     {5, WB_ARROW},        {6, WB_RECT},
                        {7, WB_RECTFILL}, {8, WB_ROUNDRECT},    {9, WB_ROUNDRECTFILL},
                        {10, WB_ELLIPSE}, {11, WB_ELLIPSEFILL}, {15, WB_PENCIL},
                        {3, WB_ICON}};
    int count = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tool);
        UseTool(r.tool);
        size_t before = m_sent.records.size();
        Drag(150, 120, 50, 60);
        ASSERT_EQ(Page()->GetCount(), ++count);
        ASSERT_EQ(m_sent.records.size(), before + 1);
        const std::vector<BYTE>& rec = Last();
        ASSERT_GT(rec.size(), 15u);
        EXPECT_EQ(rec[0], 1);
        EXPECT_EQ(rec[1], 1) << "one item";
        EXPECT_EQ(rec[7], 0) << "page";
        EXPECT_EQ(rec[8], r.type);
        CDrawObj* obj = (CDrawObj*)Page()->m_objects.GetTail();
        EXPECT_EQ(obj->GetType(), r.type);
        EXPECT_EQ(obj->GetColor(), RGB(255, 0, 0));
        std::vector<BYTE> blob(obj->Pack(NULL, 0));
        obj->Pack(blob.data(), (UINT)blob.size());
        EXPECT_EQ(std::vector<BYTE>(rec.begin() + 15, rec.end()), blob)
            << "the record carries the object";
        CRect bound;
        obj->GetBoundRect(&bound);
        if (r.type != WB_ICON && r.type != WB_PENCIL) {
            EXPECT_EQ(bound.left, 49);
            EXPECT_EQ(bound.bottom, 121);
        }
    }
    EXPECT_EQ(m_view->GetState(), CWBView::stateDrawIdle);
}

TEST_F(WbViewTest, ZoomAndScrollConvertTheMouseToPageUnits)
{
    m_settings.zoomNum = 200;
    m_view->Rescale();
    UseTool(4);
    m_view->ApplyScrollPos(3);
    ASSERT_EQ(m_view->GetScrollPosition().y, 30);
    Drag(100, 70, 200, 170);
    ASSERT_EQ(Page()->GetCount(), 1);
    CDrawObj* line = (CDrawObj*)Page()->m_objects.GetHead();
    EXPECT_EQ(line->GetPoints()[0].x, 50);
    EXPECT_EQ(line->GetPoints()[0].y, 50);
    EXPECT_EQ(line->GetPoints()[1].x, 100);
    EXPECT_EQ(line->GetPoints()[1].y, 100);
    EXPECT_EQ(m_view->DocToClient(CPoint(50, 50)), CPoint(100, 70));
    EXPECT_EQ(m_view->GetTotalSize().cy, 1600);

    // fit: the page's width fills the window
    m_settings.zoomNum = 0;
    m_view->Rescale();
    CRect client;
    m_view->GetClientRect(&client);
    EXPECT_EQ(m_view->GetZoomNum(), client.Width() * 100 / 600);
}

TEST_F(WbViewTest, PolygonsAndPenLinesEndWithTheRightButton)
{
    UseTool(13);
    Mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 10, 10);
    Mouse(WM_LBUTTONDOWN, 100, 10, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 100, 10);
    Mouse(WM_MOUSEMOVE, 100, 80);
    Mouse(WM_LBUTTONDOWN, 100, 80, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 100, 80);
    EXPECT_TRUE(m_sent.records.empty());
    Mouse(WM_RBUTTONDOWN, 50, 50, MK_RBUTTON);
    Mouse(WM_RBUTTONUP, 50, 50);
    ASSERT_EQ(Page()->GetCount(), 1);
    CDrawObj* poly = (CDrawObj*)Page()->m_objects.GetHead();
    EXPECT_EQ(poly->GetType(), WB_POLY);
    EXPECT_EQ(poly->GetPointCount(), 3u);
    ASSERT_EQ(m_sent.records.size(), 1u);

    // a pen line of one click is dropped and sends nothing
    UseTool(14);
    Mouse(WM_LBUTTONDOWN, 200, 200, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 200, 200);
    Mouse(WM_RBUTTONDOWN, 200, 200, MK_RBUTTON);
    EXPECT_EQ(Page()->GetCount(), 1);
    EXPECT_EQ(m_sent.records.size(), 1u);

    // Escape drops a line being drawn
    UseTool(4);
    Mouse(WM_LBUTTONDOWN, 300, 300, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 320, 320, MK_LBUTTON);
    CTestKit::KeyPress(m_view->m_hWnd, VK_ESCAPE);
    CTestKit::PumpPending();
    EXPECT_EQ(m_view->GetState(), CWBView::stateDrawIdle);
    Mouse(WM_LBUTTONUP, 320, 320);
    EXPECT_EQ(Page()->GetCount(), 1);
    EXPECT_EQ(m_sent.records.size(), 1u);
}

TEST_F(WbViewTest, SelectMoveAndResizeSendTheirTotalOffsets)
{
    PeerAdd(Line(0x51, 100, 100, 200, 100));
    UseTool(2);
    // a click on the line selects it
    Mouse(WM_LBUTTONDOWN, 150, 100, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 150, 100);
    ASSERT_EQ(m_view->GetSelectedCount(), 1);
    EXPECT_TRUE(m_sent.records.empty());

    Drag(150, 100, 170, 130);
    ASSERT_EQ(m_sent.records.size(), 1u);
    EXPECT_EQ(WbToHexView(Last()), "03 00 14 00 00 00 1e 00 00 00 01 00 51 00 00 00");
    CDrawObj* line = (CDrawObj*)Page()->m_objects.GetHead();
    EXPECT_EQ(line->GetPoints()[0].x, 120);
    EXPECT_EQ(line->GetPoints()[0].y, 130);

    // handle 0 (now at 120, 130) to (110, 140)
    Drag(120, 130, 110, 140);
    ASSERT_EQ(m_sent.records.size(), 2u);
    EXPECT_EQ(WbToHexView(Last()), "04 00 51 00 00 00 00 00 f6 ff ff ff 0a 00 00 00");
    EXPECT_EQ(line->GetPoints()[0].x, 110);
    EXPECT_EQ(line->GetPoints()[1].x, 220);

    // Delete removes what is selected and says so
    CTestKit::KeyPress(m_view->m_hWnd, VK_DELETE);
    CTestKit::PumpPending();
    EXPECT_EQ(Page()->GetCount(), 0);
    ASSERT_EQ(m_sent.records.size(), 3u);
    EXPECT_EQ(WbToHexView(Last()), "02 00 01 00 51 00 00 00");

    // a rubber rectangle selects everything it meets; a click selects one
    PeerAdd(Line(0x61, 10, 10, 50, 10));
    PeerAdd(Line(0x62, 10, 10, 50, 50));
    Drag(0, 0, 60, 60);
    EXPECT_EQ(m_view->GetSelectedCount(), 2);
    Drag(300, 300, 300, 300);
    EXPECT_EQ(m_view->GetSelectedCount(), 0);
    Drag(30, 10, 30, 10);
    EXPECT_EQ(m_view->GetSelectedCount(), 1);
}

TEST_F(WbViewTest, TheEraserDeletesOnlyTheFirstObjectAClickHits)
{
    CRectfillObj* a = new CRectfillObj(0x71);
    a->SetRect(CRect(10, 10, 100, 100));
    CRectfillObj* b = new CRectfillObj(0x72);
    b->SetRect(CRect(50, 50, 150, 150));
    PeerAdd(a);
    PeerAdd(b);
    UseTool(1);
    Drag(300, 300, 300, 300);
    EXPECT_TRUE(m_sent.records.empty()) << "empty space: nothing";
    Drag(70, 70, 70, 70);
    ASSERT_EQ(m_sent.records.size(), 1u);
    EXPECT_EQ(WbToHexView(Last()), "02 00 01 00 71 00 00 00");
    ASSERT_EQ(Page()->GetCount(), 1);
    EXPECT_EQ(((CDrawObj*)Page()->m_objects.GetHead())->GetId(), 0x72u);

    // choosing the eraser with a selection deletes nothing
    UseTool(2);
    Drag(70, 70, 70, 70);
    EXPECT_EQ(m_view->GetSelectedCount(), 1);
    UseTool(1);
    EXPECT_EQ(Page()->GetCount(), 1);
    EXPECT_EQ(m_sent.records.size(), 1u);
}

TEST_F(WbViewTest, TextIsTypedInPlace)
{
    UseTool(12);
    Mouse(WM_LBUTTONDOWN, 40, 40, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 40, 40);
    ASSERT_NE(m_view->GetTextEdit().m_hWnd, (HWND)NULL);
    EXPECT_EQ(m_view->GetTextEdit().GetLimitText(), 0u + WB_MAX_TEXT_BYTES);
    CTestKit::TypeText(m_view->GetTextEdit().m_hWnd, "Hi");
    CTestKit::PumpPending();
    CTestKit::KeyPress(m_view->GetTextEdit().m_hWnd, VK_RETURN);
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return Page()->GetCount() == 1; }));
    CDrawObj* text = (CDrawObj*)Page()->m_objects.GetHead();
    EXPECT_STREQ(text->GetText(), "Hi");
    EXPECT_EQ(text->GetPoints()[0].x, 40);
    ASSERT_EQ(m_sent.records.size(), 1u);
    EXPECT_EQ(Last()[8], WB_TEXT);
    EXPECT_EQ(m_view->GetTextEdit().m_hWnd, (HWND)NULL);

    // Enter without typing: no object, nothing sent
    Mouse(WM_LBUTTONDOWN, 200, 200, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 200, 200);
    CTestKit::KeyPress(m_view->GetTextEdit().m_hWnd, VK_RETURN);
    CTestKit::PumpUntil([&] { return m_view->GetTextEdit().m_hWnd == NULL; }, 1000);
    EXPECT_EQ(Page()->GetCount(), 1);
    EXPECT_EQ(m_sent.records.size(), 1u);
}

TEST_F(WbViewTest, PeersChangesReachTheRightPageAndEndADragOnWhatTheyDelete)
{
    PeerAdd(Line(0x81, 10, 10, 90, 10), 1);
    EXPECT_EQ(Page(1)->GetCount(), 1);
    EXPECT_EQ(Page(0)->GetCount(), 0);
    PeerAdd(Line(0x82, 100, 100, 200, 100), 0);
    UseTool(2);
    Drag(150, 100, 150, 100);
    ASSERT_EQ(m_view->GetSelectedCount(), 1);
    // the user takes a handle while a peer deletes the object
    Mouse(WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
    ASSERT_EQ(m_view->GetState(), CWBView::stateDragHandle);
    std::vector<BYTE> del;
    DWORD id = 0x82;
    CWBChange::BuildDelete(del, 0, &id, 1);
    m_view->ApplyChange(del.data(), (UINT)del.size());
    EXPECT_EQ(m_view->GetSelectedCount(), 0);
    EXPECT_NE(m_view->GetState(), CWBView::stateDragHandle);
    Mouse(WM_MOUSEMOVE, 120, 120, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 120, 120);
    EXPECT_TRUE(m_sent.records.empty());
    EXPECT_EQ(Page(0)->GetCount(), 0);

    // a page change keeps to the pages there are
    EXPECT_TRUE(m_view->SetCurrentPage(1));
    EXPECT_FALSE(m_view->SetCurrentPage(1));
    EXPECT_FALSE(m_view->SetCurrentPage(2));
}

TEST_F(WbViewTest, AWholeDocumentTravelsInRecordsBelowTheSplitSize)
{
    m_view->SendAllObjects();
    EXPECT_TRUE(m_sent.records.empty()) << "no record without items";
    for (DWORD i = 0; i < 2000; ++i)
        m_view->GetDocument().AddObject(i % 2, Line(i, 0, 0, 10, 10));
    m_view->SendAllObjects();
    ASSERT_GE(m_sent.records.size(), 3u);
    DWORD items = 0;
    for (const std::vector<BYTE>& r : m_sent.records) {
        EXPECT_LT(r.size(), 0x6000u);
        WB_CHANGE_ADD_HEAD h;
        memcpy(&h, r.data(), sizeof h);
        EXPECT_EQ(h.length + 7u, r.size());
        items += h.count;
    }
    EXPECT_EQ(items, 2000u);

    // a second view made from them holds the same document
    CWBView* other = new CWBView;
    ASSERT_TRUE(other->CreateView(&m_parent, 2, &m_settings));
    other->GetDocument().CreateBlank(2, 0);
    for (const std::vector<BYTE>& r : m_sent.records)
        other->ApplyChange(r.data(), (UINT)r.size());
    EXPECT_EQ(other->GetDocument().CountObjects(), 2000);
    EXPECT_EQ(other->GetDocument().GetPage(1)->GetCount(), 1000);
}

TEST_F(WbViewTest, ThePageIsPaintedWithItsObjects)
{
    CRectfillObj* fill = new CRectfillObj(0x91);
    fill->SetColor(RGB(0, 0, 255));
    fill->SetRect(CRect(20, 20, 60, 60));
    PeerAdd(fill);
    m_view->UpdateWindow();
    CTestKit::PumpPending();
    CTestKit::Snapshot shot = CTestKit::Capture(m_view->m_hWnd);
    EXPECT_EQ(shot.At(40, 40), RGB(0, 0, 255));
    EXPECT_EQ(shot.At(100, 100), RGB(255, 255, 255));
    // at 50 % the square is a quarter of the size
    m_settings.zoomNum = 50;
    m_view->Rescale();
    m_view->UpdateWindow();
    shot = CTestKit::Capture(m_view->m_hWnd);
    EXPECT_EQ(shot.At(20, 20), RGB(0, 0, 255));
    EXPECT_EQ(shot.At(40, 40), RGB(255, 255, 255));
}

TEST(WbViewManager, DocumentsAreMadeFoundShownAndClosed)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "wbm", WS_POPUP | WS_VISIBLE, 0, 0, 500,
                                400, NULL, NULL));
    CWBViewManView* man = new CWBViewManView;
    ASSERT_TRUE(man->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 400), &parent, 1));
    WB_SETTINGS settings;
    CWBView* local = man->CreateLocalDocument(&settings, 1, NULL);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->GetTitle(), "白板文件");
    EXPECT_TRUE(local->m_bOpenedHere);
    EXPECT_EQ(man->CreateLocalDocument(&settings, 256, NULL), nullptr)
        << "a page index is one byte";
    CWBView* remote = man->CreateRemoteDocument(&settings, 0x1234, "shared", CSize(300, 200), 3, 1);
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->GetPageCount(), 3);
    EXPECT_EQ(remote->GetPageSize(), CSize(300, 200));
    EXPECT_EQ(remote->GetDocument().CountBackgrounds(), 1);
    EXPECT_EQ(man->FindById(0x1234), remote);
    EXPECT_TRUE(man->Activate(0x1234));
    EXPECT_EQ(man->GetActive(), remote);
    EXPECT_TRUE(remote->IsWindowVisible());
    EXPECT_TRUE(man->Activate(local->GetDocId()));
    EXPECT_FALSE(remote->IsWindowVisible());
    EXPECT_TRUE(man->CloseDocument(local->GetDocId()));
    EXPECT_EQ(man->GetActive(), nullptr);
    EXPECT_EQ(man->GetViewCount(), 1);
    EXPECT_FALSE(man->CloseDocument(0x9999));
    parent.DestroyWindow();
}

TEST_F(WbViewTest, LosingTheEditRightFinishesWhatWasGoingOn)
{
    UseTool(6);
    Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 80, 90, MK_LBUTTON);
    m_view->SetEditRight(FALSE);
    EXPECT_EQ(m_view->GetState(), CWBView::stateNone);
    ASSERT_EQ(m_sent.records.size(), 1u) << "the rectangle is committed and sent";
    EXPECT_EQ(Page()->GetCount(), 1);
    EXPECT_EQ(GetCapture(), (HWND)NULL);
    // without the right the mouse does nothing
    Drag(100, 100, 200, 200);
    EXPECT_EQ(Page()->GetCount(), 1);
    m_view->SetEditRight(TRUE);
    EXPECT_EQ(m_view->GetState(), CWBView::stateDrawIdle);
}

TEST_F(WbViewTest, ScrollingTellsTheParentItsPositionInTensOfPixels)
{
    MSG msg;
    while (PeekMessage(&msg, m_parent.m_hWnd, WM_WB_SCROLLED, WM_WB_SCROLLED, PM_REMOVE)) {}
    m_view->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(m_view->GetScrollPosition().y, 10);
    m_view->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(m_view->GetScrollPosition().y, 60);
    ASSERT_TRUE(PeekMessage(&msg, m_parent.m_hWnd, WM_WB_SCROLLED, WM_WB_SCROLLED, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_TRUE(PeekMessage(&msg, m_parent.m_hWnd, WM_WB_SCROLLED, WM_WB_SCROLLED, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 6u);
    EXPECT_EQ(m_settings.nScrollPos, 6);
    // a position received from a peer is applied without being told again
    m_view->ApplyScrollPos(2);
    EXPECT_EQ(m_view->GetScrollPosition().y, 20);
    EXPECT_FALSE(PeekMessage(&msg, m_parent.m_hWnd, WM_WB_SCROLLED, WM_WB_SCROLLED, PM_REMOVE));
}

// A record is completed before the item that would make it reach the split
// size, even when it would reach it exactly.
TEST_F(WbViewTest, ARecordThatWouldReachTheSplitSizeExactlyIsSplitBeforeIt)
{
    // 7 bytes of head, 815 lines of 30 bytes and a text of 90 + 29 bytes:
    // 24576 to the byte.
    for (DWORD i = 0; i < 815; ++i)
        m_view->GetDocument().AddObject(0, Line(i, 0, 0, 10, 10));
    CTextObj* text = new CTextObj(0x7777);
    text->SetRect(CRect(0, 0, 100, 20));
    text->SetText("twenty-nine bytes of a text..");
    ASSERT_EQ(text->Pack(NULL, 0), 82u + 29u);
    m_view->GetDocument().AddObject(0, text);
    m_view->SendAllObjects();
    ASSERT_EQ(m_sent.records.size(), 2u);
    EXPECT_EQ(m_sent.records[0].size(), 7u + 815u * 30u);
    EXPECT_EQ(m_sent.records[1].size(), 7u + 8u + 82u + 29u);
    EXPECT_EQ(m_sent.records[1][7 + 1], WB_TEXT);
}

// A rubber rectangle narrower and lower than 3 units is a click and takes
// the first object it hits only; from 3 units on it takes every one.
TEST_F(WbViewTest, TheClickIsARectangleBelowThreeUnitsEitherWay)
{
    PeerAdd(Line(0xA1, 10, 40, 200, 40));
    PeerAdd(Line(0xA2, 10, 40, 200, 40));
    UseTool(2);
    struct Row
    {
        int dx, dy;
        int selected;
    };
    const Row rows[] = {
        {0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1}, {3, 0, 2}, {0, 3, 2}, {3, 3, 2},
    };
    for (const Row& r : rows) {
        Drag(300, 300, 300, 300); // nothing selected
        Drag(100, 40 - r.dy / 2, 100 + r.dx, 40 - r.dy / 2 + r.dy);
        EXPECT_EQ(m_view->GetSelectedCount(), r.selected) << r.dx << " x " << r.dy;
    }
    // The eraser takes the same measure.
    UseTool(1);
    Drag(100, 40, 102, 41);
    EXPECT_EQ(Page()->GetCount(), 1) << "a click erases the first only";
    PeerAdd(Line(0xA3, 10, 40, 200, 40));
    Drag(100, 39, 103, 41);
    EXPECT_EQ(Page()->GetCount(), 0) << "a rectangle erases all it meets";
}

// A peer's shape beyond the page's range is refused and counted; the page
// goes on painting what it holds.
TEST_F(WbViewTest, AShapeBeyondThePageIsRefusedAndThePageStillPaints)
{
    CEllipseObj* huge = new CEllipseObj(0xB1);
    huge->SetRect(CRect(0, 0, 2800000, 2800000));
    std::vector<BYTE> rec;
    ASSERT_TRUE(CWBChange::BuildAdd(rec, 0, huge));
    delete huge;
    EXPECT_EQ(m_view->ApplyChange(rec.data(), (UINT)rec.size()), 1);
    EXPECT_EQ(Page()->GetCount(), 0);
    CRectfillObj* fill = new CRectfillObj(0xB2);
    fill->SetColor(RGB(0, 0, 255));
    fill->SetRect(CRect(20, 20, 60, 60));
    PeerAdd(fill);
    m_view->Invalidate(FALSE);
    m_view->UpdateWindow();
    CTestKit::Snapshot shot = CTestKit::Capture(m_view->m_hWnd);
    EXPECT_EQ(shot.At(40, 40), RGB(0, 0, 255));
}

// A page whose background is a picture, left half green, right half red,
// shown at the fitted zoom: when the window shrinks or grows the picture is
// scaled as the shapes over it are, never cut from the picture rendered
// before.
TEST_F(WbViewTest, TheBackgroundFollowsTheZoomAsTheShapesDo)
{
    const int w = 64, h = 32, stride = w * 3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = stride * h;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::string bits(info.biSizeImage, '\0');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[y * stride + x * 3 + (x < w / 2 ? 1 : 2)] = (char)255;
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "wb_halves.bmp";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(&file, sizeof file, 1, f);
    fwrite(&info, sizeof info, 1, f);
    fwrite(bits.data(), 1, bits.size(), f);
    fclose(f);

    Page()->m_strBackground = path.c_str();
    const CSize page = m_view->GetPageSize();
    // The fitted zoom: the page as wide as the view, which the window's
    // size changes.
    m_settings.zoomNum = 0;
    m_view->Rescale();
    for (int width : {600, 300, 600}) {
        SCOPED_TRACE(width);
        m_view->MoveWindow(0, 0, width, 400);
        m_view->Invalidate();
        m_view->UpdateWindow();
        CTestKit::PumpPending();
        CRect client;
        m_view->GetClientRect(&client);
        const int zoom = (int)((double)client.Width() * 100 / page.cx);
        CTestKit::Snapshot shot = CTestKit::Capture(m_view->m_hWnd);
        // A quarter and three quarters across the page as now shown.
        const int y = page.cy * zoom / 100 / 4;
        const int left = page.cx * zoom / 100 / 4, right = page.cx * zoom / 100 * 3 / 4;
        ASSERT_LT(right, shot.width);
        EXPECT_EQ(RGB(0, 255, 0), shot.At(left, y));
        EXPECT_EQ(RGB(255, 0, 0), shot.At(right, y));
    }
    ::DeleteFileA(path.c_str());
}

namespace {

std::string WriteScratch(const std::string& name, const BYTE* bytes, size_t size)
{
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string path =
        std::string(temp) + "wbview_" + std::to_string(::GetCurrentProcessId()) + "_" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        fwrite(bytes, 1, size, f);
        fclose(f);
    }
    return path;
}

const COLORREF kNoticeBand = RGB(255, 244, 200);

} // namespace

// A page whose picture claims 20000 x 20000 pixels in 156 bytes paints at
// once without it, with the refusal said over the page; a picture with more
// pixels than a drawing may make is shown, from fewer pixels, and that is
// said too. Another page without a picture says nothing.
TEST_F(WbViewTest, APictureBeyondItsBoundIsRefusedOrReducedAndSaidSo)
{
    m_settings.strPictureRefused = "REFUSED: the picture is too large";
    m_settings.strPictureReduced = "REDUCED: shown with fewer pixels";
    // The first picture of the document whose pictures claim 20000 x 20000.
    const wbinputs::Input& doc = wbinputs::kHugePictureDocumentFiles[0];
    const BYTE head[] = {0xFF, 0xD8, 0xFF, 0xDB};
    const BYTE* jpeg = std::search(doc.bytes, doc.bytes + doc.size, head, head + sizeof head);
    ASSERT_LE((size_t)(jpeg - doc.bytes) + 156, doc.size);
    const std::string claims = WriteScratch("claims.jpg", jpeg, 156);
    const std::vector<uint8_t> wide = TestImages::MakeJpeg(3000, 1500, 1, 50);
    const std::string reduced = WriteScratch("wide.jpg", wide.data(), wide.size());

    struct Case
    {
        const char* name;
        std::string picture;
        SIZE page;
        bool band;
        bool picturePainted;
    };
    const Case cases[] = {
        {"refused", claims, {600, 800}, true, false},
        {"reduced", reduced, {3000, 1500}, true, true},
        {"none", "", {600, 800}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_view->GetDocument().SetPageSize(c.page);
        Page(1)->m_strBackground = c.picture.c_str();
        m_settings.zoomNum = 100;
        m_view->Rescale();
        // Another page first, so that this one is shown anew.
        m_view->SetCurrentPage(0);
        m_view->SetCurrentPage(1);
        m_view->UpdateWindow();
        // A JPEG is judged and drawn on the picture thread.
        ASSERT_TRUE(CTestKit::PumpUntil([&] { return !m_view->IsPictureWaiting(); }, 120000));
        m_view->UpdateWindow();
        CTestKit::PumpPending();
        CTestKit::Snapshot shot = CTestKit::Capture(m_view->m_hWnd);
        CTestKit::SaveShot(shot, std::string("wb-picture-notice-") + c.name);
        // The band along the top, with its text in it.
        const int band = shot.Count(kNoticeBand);
        int inked = 0;
        for (int x = 0; x < shot.width; ++x)
            for (int y = 0; y < 20; ++y) {
                const COLORREF p = shot.At(x, y);
                inked += GetRValue(p) + GetGValue(p) + GetBValue(p) < 200;
            }
        if (c.band) {
            EXPECT_GT(band, shot.width * 10);
            EXPECT_GT(inked, 20);
        } else {
            EXPECT_EQ(0, band);
        }
        // Below the band: the picture's grey pattern, or white.
        int grey = 0;
        for (int x = 0; x < shot.width; x += 4)
            for (int y = 40; y < shot.height; y += 4) {
                const COLORREF p = shot.At(x, y);
                grey += GetRValue(p) == GetGValue(p) && GetRValue(p) < 230;
            }
        if (c.picturePainted)
            EXPECT_GT(grey, 100);
        else
            EXPECT_LT(grey, 100) << "only the page's border marks";
    }
    Page(1)->m_strBackground.Empty();
    ::DeleteFileA(claims.c_str());
    ::DeleteFileA(reduced.c_str());
}

namespace {

// Pixels of the test pictures' pattern (it runs through every grey and
// colour): neither the page's white, its border marks, nor the
// placeholder's grey.
int PatternPixels(const CTestKit::Snapshot& shot)
{
    int n = 0;
    for (int x = 0; x < shot.width; x += 3)
        for (int y = 0; y < shot.height; y += 3) {
            const COLORREF p = shot.At(x, y);
            n += p != RGB(255, 255, 255) && p != RGB(232, 232, 232) && p != RGB(0x2A, 0x88, 0xDD) &&
                 GetRValue(p) + GetGValue(p) + GetBValue(p) < 600;
        }
    return n;
}

} // namespace

// A page whose picture takes seconds to decode: the window answers all the
// while (a placeholder shows), the picture shows once its thread has drawn
// it, and shown again it comes at once from what was drawn. Leaving the
// page while its picture is drawn drops it: the other page shows no
// picture, and closing the board then ends at once.
TEST_F(WbViewTest, ALargePictureNeverHoldsTheWindowAndShowsWhenDrawn)
{
    const int side = 2048;
    const std::vector<uint8_t> made = TestImages::MakeJpeg(side, side, 3, 90);
    const std::string large = WriteScratch("large.jpg", made.data(), made.size());
    CWBPictureCache::Shared().Clear();

    // What the window would be held for, drawing it on its own thread.
    DWORD alone = 0;
    {
        CWBPicture picture;
        ASSERT_TRUE(picture.LoadFile(large.c_str()));
        CClientDC dc(m_view);
        CBitmap bitmap;
        const DWORD start = ::GetTickCount();
        ASSERT_TRUE(picture.Render(&dc, side, side, bitmap));
        alone = ::GetTickCount() - start;
    }

    m_view->GetDocument().SetPageSize(CSize(side, side));
    Page(1)->m_strBackground = large.c_str();
    m_settings.zoomNum = 100;
    m_view->Rescale();
    const LONG drawnBefore = CWBPictureLoader::DrawnCount();
    DWORD longest = 0;
    bool waiting = false, placeholder = false, shown = false;
    {
        // While it runs the test does nothing on the window's thread but
        // show the page and pump: every wait it sees is the view's.
        CAnswerProbe probe;
        m_view->SetCurrentPage(1);
        m_view->UpdateWindow();
        waiting = m_view->IsPictureWaiting() != FALSE;
        HDC dc = ::GetDC(m_view->m_hWnd);
        placeholder = ::GetPixel(dc, 300, 250) == RGB(232, 232, 232);
        ::ReleaseDC(m_view->m_hWnd, dc);
        shown = CTestKit::PumpUntil([&] { return !m_view->IsPictureWaiting(); }, 120000);
        m_view->UpdateWindow();
        longest = probe.LongestGap();
        EXPECT_GT(probe.Answered(), 0);
    }
    printf("the window waited at most %lu ms; drawing the picture alone takes %lu ms\n",
           (unsigned long)longest, (unsigned long)alone);
    CTestKit::Snapshot shot = CTestKit::Capture(m_view->m_hWnd);
    CTestKit::SaveShot(shot, "wb-large-picture");
    ASSERT_TRUE(shown) << "the picture never came";
    EXPECT_GT(PatternPixels(shot), 1000) << "the picture does not show";
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(placeholder) << "no placeholder while the picture was drawn";
    EXPECT_EQ(drawnBefore + 1, CWBPictureLoader::DrawnCount());
    // Drawn on the window's thread, the picture held it for as long as
    // drawing it alone took; off it, the window answers within a fraction.
    // Both measures scatter on a busy machine; the drawing itself is counted
    // on the loader's thread above.
    EXPECT_LT(longest, std::max<DWORD>(alone * 3 / 4, 250))
        << "the window waited " << longest << " ms; drawing the picture alone takes " << alone
        << " ms";

    // Shown again: at once, from what was drawn.
    m_view->SetCurrentPage(0);
    m_view->SetCurrentPage(1);
    m_view->UpdateWindow();
    EXPECT_FALSE(m_view->IsPictureWaiting());
    EXPECT_GT(PatternPixels(CTestKit::Capture(m_view->m_hWnd)), 1000);
    EXPECT_EQ(drawnBefore + 1, CWBPictureLoader::DrawnCount());

    // At another size it is drawn anew; leaving the page meanwhile drops it.
    m_settings.zoomNum = 50;
    m_view->Rescale();
    m_view->UpdateWindow();
    EXPECT_TRUE(m_view->IsPictureWaiting());
    m_view->SetCurrentPage(0);
    EXPECT_FALSE(m_view->IsPictureWaiting());
    CTestKit::PumpFor(500);
    m_view->UpdateWindow();
    EXPECT_LT(PatternPixels(CTestKit::Capture(m_view->m_hWnd)), 100);
    // The board closes while a picture is drawn: its thread is stopped
    // with it, and nothing comes to the window that is gone.
    m_view->SetCurrentPage(1);
    m_view->UpdateWindow();
    EXPECT_TRUE(m_view->IsPictureWaiting());
    m_parent.DestroyWindow();
    CTestKit::PumpFor(300);
    ::DeleteFileA(large.c_str());
}
