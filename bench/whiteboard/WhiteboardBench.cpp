// Whiteboard drawing, hit testing and document files, each beside a
// reference run of the bare work in the same process: plain GDI calls for
// drawing, a bounding-box loop for hit tests, a raw file copy of the same
// bytes for saving and loading; and the document whose pictures claim 20000
// x 20000 pixels, opened and shown beside the same document with pictures
// of a plain size; and the longest the page view keeps a message waiting
// while the page of a large picture shows, beside drawing that picture on
// the window's own thread, in the meeting's board and in the player's.
#include <winsock2.h>

#include "BenchRow.h"
#include "BoardRuns.h"
#include "CAnswerProbe.h"
#include "CPlayerBoardFrame.h"
#include "CPlayerBoardView.h"
#include "CPlayerBoardViewMan.h"
#include "CLineObj.h"
#include "CPencilObj.h"
#include "CRectObj.h"
#include "CRectfillObj.h"
#include "CWBDocument.h"
#include "CTestKit.h"
#include "CWBPicture.h"
#include "CWBPictureCache.h"
#include "CWBView.h"
#include "IBoardBackgrounds.h"
#include "TestImages.h"
#include "WbHostileInputs.h"

#include <algorithm>

#include <cstdio>
#include <string>
#include <vector>

namespace {

double NowMs()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

void Row(const char* what, double ours, double reference)
{
    printf("%-46s %10.2f ms   reference %10.2f ms   ratio %6.2f\n", what, ours, reference,
           reference > 0 ? ours / reference : 0.0);
}

struct Canvas
{
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    Canvas(int w, int h)
    {
        CDC screen;
        screen.Attach(::GetDC(NULL));
        dc.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, w, h);
        ::ReleaseDC(NULL, screen.Detach());
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    }
    ~Canvas() { dc.SelectObject(old); }
};

CDrawObj* MakeObject(DWORD i)
{
    int x = (int)(i * 37 % 560), y = (int)(i * 91 % 760);
    CDrawObj* obj;
    switch (i % 3) {
    case 0: {
        obj = new CLineObj(i);
        obj->OnLButtonDown(CPoint(x, y));
        obj->OnLButtonUp(CPoint(x + 30, y + 20));
        break;
    }
    case 1:
        obj = new CRectObj(i);
        obj->SetRect(CRect(x, y, x + 25, y + 30));
        break;
    default:
        obj = new CRectfillObj(i);
        obj->SetRect(CRect(x, y, x + 15, y + 10));
        break;
    }
    obj->SetColor(RGB(i & 0xFF, 0, 128));
    return obj;
}

void BenchStroke()
{
    CPencilObj stroke(1);
    stroke.OnLButtonDown(CPoint(0, 0));
    for (int i = 1; stroke.GetPointCount() < WB_MAX_POINTS && i < 100000; ++i)
        stroke.OnMouseMove(CPoint((i * 7) % 600, (i * 13) % 800));
    Canvas canvas(900, 1200);
    const int runs = 20;
    double t0 = NowMs();
    for (int r = 0; r < runs; ++r)
        stroke.DrawScaled(&canvas.dc, 150, 100);
    double ours = NowMs() - t0;
    std::vector<POINT> scaled(stroke.GetPointCount());
    t0 = NowMs();
    for (int r = 0; r < runs; ++r) {
        HPEN pen = ::CreatePen(PS_SOLID, 1, 0);
        HGDIOBJ old = ::SelectObject(canvas.dc.GetSafeHdc(), pen);
        for (UINT i = 0; i < stroke.GetPointCount(); ++i)
            scaled[i] = {stroke.GetPoints()[i].x * 150 / 100, stroke.GetPoints()[i].y * 150 / 100};
        ::Polyline(canvas.dc.GetSafeHdc(), scaled.data(), (int)scaled.size());
        ::SelectObject(canvas.dc.GetSafeHdc(), old);
        ::DeleteObject(pen);
    }
    Row("3000-point stroke at 150 % (20 draws)", ours, NowMs() - t0);
}

void BenchPaintAndHit()
{
    CWBDocument doc;
    doc.CreateBlank(1, 0);
    for (DWORD i = 0; i < 10000; ++i)
        doc.AddObject(0, MakeObject(i));
    CWBPage* page = doc.GetPage(0);
    Canvas canvas(900, 1200);
    double t0 = NowMs();
    for (POSITION pos = page->GetHeadPosition(); pos;)
        page->GetNext(pos)->DrawScaled(&canvas.dc, 150, 100);
    double ours = NowMs() - t0;
    t0 = NowMs();
    HDC hdc = canvas.dc.GetSafeHdc();
    for (POSITION pos = page->GetHeadPosition(); pos;) {
        CDrawObj* obj = page->GetNext(pos);
        const POINT* p = obj->GetPoints();
        HPEN pen = ::CreatePen(PS_SOLID, 1, obj->GetColor());
        HGDIOBJ old = ::SelectObject(hdc, pen);
        if (obj->GetType() == WB_LINE) {
            ::MoveToEx(hdc, p[0].x * 3 / 2, p[0].y * 3 / 2, NULL);
            ::LineTo(hdc, p[1].x * 3 / 2, p[1].y * 3 / 2);
        } else {
            ::Rectangle(hdc, p[0].x * 3 / 2, p[0].y * 3 / 2, p[4].x * 3 / 2, p[4].y * 3 / 2);
        }
        ::SelectObject(hdc, old);
        ::DeleteObject(pen);
    }
    Row("painting 10,000 objects at 150 %", ours, NowMs() - t0);

    const int clicks = 50;
    int hits = 0, refHits = 0;
    t0 = NowMs();
    for (int c = 0; c < clicks; ++c) {
        CRect click(c * 11, c * 15, c * 11 + 3, c * 15 + 3);
        for (POSITION pos = page->GetHeadPosition(); pos;)
            hits += page->GetNext(pos)->IntersectsRect(click) != FALSE;
    }
    ours = NowMs() - t0;
    t0 = NowMs();
    for (int c = 0; c < clicks; ++c) {
        CRect click(c * 11, c * 15, c * 11 + 3, c * 15 + 3);
        for (POSITION pos = page->GetHeadPosition(); pos;) {
            CRect bound, out;
            page->GetNext(pos)->GetBoundRect(&bound);
            refHits += out.IntersectRect(&bound, &click) != FALSE;
        }
    }
    Row("hit tests: 50 clicks over 10,000 objects", ours, NowMs() - t0);
    printf("   (hits %d, bounding boxes met %d)\n", hits, refHits);
}

double SaveLoad(int objects, const std::string& background, const std::string& path, double* loadMs)
{
    CWBDocument doc;
    doc.CreateBlank(1, 0);
    for (int i = 0; i < objects; ++i)
        doc.AddObject(0, MakeObject((DWORD)i));
    doc.GetPage(0)->m_strBackground = background.c_str();
    double t0 = NowMs();
    doc.Save(path.c_str());
    double save = NowMs() - t0;
    CWBDocument back;
    t0 = NowMs();
    back.Open(path.c_str());
    *loadMs = NowMs() - t0;
    return save;
}

void BenchFiles()
{
    char dir[MAX_PATH];
    GetModuleFileNameA(NULL, dir, MAX_PATH);
    std::string folder(dir);
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    std::string background = folder + "wb_bench_bg.bin", path = folder + "wb_bench.kqf";
    std::vector<BYTE> bytes(5 * 1024 * 1024);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (BYTE)(i * 31);
    FILE* f = fopen(background.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);

    double load25, load50;
    double save25 = SaveLoad(25000, background, path, &load25);
    double save50 = SaveLoad(50000, background, path, &load50);
    // the reference: the same number of bytes written and read in one go
    FILE* in = fopen(path.c_str(), "rb");
    fseek(in, 0, SEEK_END);
    long size = ftell(in);
    fclose(in);
    std::vector<BYTE> all((size_t)size);
    std::string copy = folder + "wb_bench_copy.bin";
    double t0 = NowMs();
    f = fopen(copy.c_str(), "wb");
    fwrite(all.data(), 1, all.size(), f);
    fclose(f);
    double refSave = NowMs() - t0;
    t0 = NowMs();
    f = fopen(copy.c_str(), "rb");
    size_t got = fread(all.data(), 1, all.size(), f);
    fclose(f);
    double refLoad = NowMs() - t0;
    printf("document of 50,000 objects and a 5 MB background: %ld bytes (read back %u)\n", size,
           (unsigned)got);
    Row("saving it", save50, refSave);
    Row("opening it", load50, refLoad);
    printf("   linear: 25,000 objects save %.2f ms, open %.2f ms; doubled: x%.2f and x%.2f\n",
           save25, load25, save25 > 0 ? save50 / save25 : 0.0, load25 > 0 ? load50 / load25 : 0.0);
    DeleteFileA(background.c_str());
    DeleteFileA(path.c_str());
    DeleteFileA(copy.c_str());
}

// Opens the document file and shows each page's picture as the board does
// on a 600 x 800 page; the time of it.
double OpenAndShow(const std::string& path)
{
    const double t0 = NowMs();
    CWBDocument doc;
    doc.Open(path.c_str());
    Canvas canvas(64, 64);
    for (int page = 0; page < doc.GetPageCount(); ++page) {
        CWBPicture picture;
        CBitmap bitmap;
        if (picture.LoadFile(doc.GetPage(page)->m_strBackground))
            picture.Render(&canvas.dc, 600, 800, bitmap);
        DeleteFileA(doc.GetPage(page)->m_strBackground);
    }
    doc.Clear();
    return NowMs() - t0;
}

void BenchHugePictures()
{
    char dir[MAX_PATH];
    GetModuleFileNameA(NULL, dir, MAX_PATH);
    std::string folder(dir);
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    const wbinputs::Input& in = wbinputs::kHugePictureDocumentFiles[0];
    std::vector<BYTE> huge(in.bytes, in.bytes + in.size), plain = huge;
    // The plain one: the same bytes, its pictures' frames saying 16 x 16.
    const BYTE frame[] = {0xFF, 0xC0, 0x00, 0x0B, 0x08};
    for (auto at = plain.begin();
         (at = std::search(at, plain.end(), frame, frame + sizeof frame)) != plain.end(); ++at) {
        const BYTE side[] = {0x00, 0x10, 0x00, 0x10};
        std::copy(side, side + sizeof side, at + 5);
    }
    const std::string hugePath = folder + "wb_bench_huge.kqf",
                      plainPath = folder + "wb_bench_plain.kqf";
    for (const auto& file : {std::make_pair(hugePath, &huge), std::make_pair(plainPath, &plain)}) {
        FILE* f = fopen(file.first.c_str(), "wb");
        fwrite(file.second->data(), 1, file.second->size(), f);
        fclose(f);
    }
    const int runs = 10;
    double hugeMs = 1e30, plainMs = 1e30;
    for (int i = 0; i < runs; ++i) {
        hugeMs = std::min(hugeMs, OpenAndShow(hugePath));
        plainMs = std::min(plainMs, OpenAndShow(plainPath));
    }
    BenchRow("board: open and show the document of pictures claiming 20000 x 20000 / the same with "
             "16 x 16 pictures",
             hugeMs, plainMs, "ms", "<=", 2.0);
    DeleteFileA(hugePath.c_str());
    DeleteFileA(plainPath.c_str());
}

// The time drawing the picture takes on the window's thread (wnd's), which
// a page view drawing it there was held for.
double DrawAlone(CWnd* wnd, const std::vector<uint8_t>& jpeg, int cx, int cy)
{
    CWBPicture picture;
    CClientDC dc(wnd);
    CBitmap bitmap;
    const double t0 = NowMs();
    if (picture.Load(jpeg.data(), static_cast<DWORD>(jpeg.size())))
        picture.Render(&dc, cx, cy, bitmap);
    return NowMs() - t0;
}

// The page of a 2048 x 2048 picture shown at full size in a page view: the
// longest wait of a message sent to the window from another thread, from
// showing the page until its picture shows; beside the time drawing the
// picture takes on the window's thread, which the window was held for. Off
// the window's thread the wait is what the view does itself (the bitmap of
// the drawn picture): under half of drawing the picture, as the view test
// judges too.
void BenchLargePicturePage()
{
    char dir[MAX_PATH];
    GetModuleFileNameA(NULL, dir, MAX_PATH);
    std::string path(dir);
    path = path.substr(0, path.find_last_of('\\') + 1) + "wb_bench_large.jpg";
    const int side = 2048;
    const char* row = "board: longest window message while a 2048 x 2048 picture's page shows / "
                      "drawing the picture on the window's thread";
    const std::vector<uint8_t> jpeg = TestImages::MakeJpeg(side, side, 3, 90);
    if (!TestImages::WriteAll(path, jpeg)) {
        BenchRowFailed(row, "<=", 0.5, "the picture could not be written");
        return;
    }
    CWnd parent;
    if (!parent.CreateEx(0, AfxRegisterWndClass(0), "wb", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500,
                         NULL, NULL)) {
        BenchRowFailed(row, "<=", 0.5, "no window");
        DeleteFileA(path.c_str());
        return;
    }
    WB_SETTINGS settings;
    settings.zoomNum = 100;
    CWBView* view = new CWBView;
    view->CreateView(&parent, 1, &settings);
    view->GetDocument().CreateBlank(2, 0);
    view->GetDocument().SetPageSize(CSize(side, side));
    view->GetDocument().GetPage(1)->m_strBackground = path.c_str();
    view->Rescale();
    view->ShowWindow(SW_SHOW);
    CTestKit::PumpPending();

    const double alone = DrawAlone(view, jpeg, side, side);
    CWBPictureCache::Shared().Clear();
    DWORD longest = 0;
    bool shown = false;
    double showing = 0;
    {
        CAnswerProbe probe;
        const double t0 = NowMs();
        view->SetCurrentPage(1);
        view->UpdateWindow();
        shown = CTestKit::PumpUntil([&] { return !view->IsPictureWaiting(); }, 300000);
        view->UpdateWindow();
        showing = NowMs() - t0;
        longest = probe.LongestGap();
    }
    printf("   the large picture's page: shown after %.0f ms, drawn alone in %.0f ms\n", showing,
           alone);
    if (shown)
        BenchRow(row, longest, alone, "ms", "<=", 0.5);
    else
        BenchRowFailed(row, "<=", 0.5, "the picture never showed");
    parent.DestroyWindow();
    CTestKit::PumpPending();
    DeleteFileA(path.c_str());
}

// The recording's picture of the player's board page.
class BenchBackgrounds : public caskel::IBoardBackgrounds
{
public:
    bool ReadBackground(uint32_t, uint32_t page, std::vector<uint8_t>* bytes) override
    {
        if (page != 1)
            return false;
        *bytes = picture;
        return true;
    }
    std::vector<uint8_t> picture;
};

// The same for the player's board: a recorded page of a 4000 x 3000
// picture, shown at full size (drawn reduced to the pixel budget), beside
// drawing it on the window's thread.
void BenchPlayerLargePicturePage()
{
    using namespace board_runs;
    const int cx = 4000, cy = 3000;
    const char* row = "player's board: longest window message while a recorded 4000 x 3000 "
                      "picture's page shows / drawing the picture on the window's thread";
    BenchBackgrounds backgrounds;
    backgrounds.picture = TestImages::MakeJpeg(cx, cy, 3, 90);
    CWnd parent;
    if (!parent.CreateEx(0, AfxRegisterWndClass(0), "player", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500,
                         NULL, NULL)) {
        BenchRowFailed(row, "<=", 0.5, "no window");
        return;
    }
    caskel::CWBFrame* board = new caskel::CWBFrame;
    caskel::CWBView* view = nullptr;
    if (board->CreateBoard(&parent, 7)) {
        board->MoveWindow(0, 0, 680, 480);
        board->SetBackgrounds(&backgrounds);
        const BoardBytes open = Open(7, cx, cy, 2, "large");
        board->OnBoardData(open.data(), open.size());
        view = board->GetViewManager()->FindView(7);
    }
    if (!view) {
        BenchRowFailed(row, "<=", 0.5, "no page view");
        parent.DestroyWindow();
        return;
    }
    CTestKit::PumpPending();
    const double alone = DrawAlone(view, backgrounds.picture, cx, cy);
    CWBPictureCache::Shared().Clear();
    DWORD longest = 0;
    bool shown = false;
    double showing = 0;
    {
        CAnswerProbe probe;
        const double t0 = NowMs();
        const BoardBytes page = Page(7, 1);
        board->OnBoardData(page.data(), page.size());
        view->UpdateWindow();
        shown = CTestKit::PumpUntil([&] { return !view->IsPictureWaiting(); }, 300000);
        view->UpdateWindow();
        showing = NowMs() - t0;
        longest = probe.LongestGap();
    }
    printf("   the player's large picture's page: shown after %.0f ms, drawn alone in %.0f ms\n",
           showing, alone);
    if (shown)
        BenchRow(row, longest, alone, "ms", "<=", 0.5);
    else
        BenchRowFailed(row, "<=", 0.5, "the picture never showed");
    parent.DestroyWindow();
    CTestKit::PumpPending();
}

} // namespace

int main()
{
    BenchStroke();
    BenchPaintAndHit();
    BenchFiles();
    BenchHugePictures();
    BenchLargePicturePage();
    BenchPlayerLargePicturePage();
    return 0;
}
