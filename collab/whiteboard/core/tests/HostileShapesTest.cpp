// Shapes far beyond any page, as peers and files have sent them: refused
// where they come in, and, whatever a page holds, drawn only as far as it
// shows, with no coordinate beyond what the platform draws safely and fast.
#include "CDrawObj.h"
#include "CEllipseObj.h"
#include "CEllipsefillObj.h"
#include "CRoundrectObj.h"
#include "CRoundrectfillObj.h"
#include "CTextObj.h"
#include "CWBChange.h"
#include "CWBDocument.h"
#include "WbAllocCounter.h"
#include "WbHostileInputs.h"
#include "WbRecords.h"
#include "WbTestHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <math.h>
#include <memory>
#include <stdio.h>
#include <string>

namespace {

std::string ProgramFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of('\\') + 1);
}

std::string WriteInput(const std::string& name, const BYTE* bytes, size_t size)
{
    std::string path =
        ProgramFolder() + "hostile_" + std::to_string(GetCurrentProcessId()) + "_" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        fwrite(bytes, 1, size, f);
        fclose(f);
    }
    return path;
}

// The change record inside a relayed payload: the records before it (the
// document's opening, a page change) are stepped over by their lengths.
std::vector<BYTE> ChangeOfPayload(const wbinputs::Input& in)
{
    size_t at = 0;
    while (at < in.size) {
        const BYTE* r = in.bytes + at;
        const size_t left = in.size - at;
        if (r[0] == 1)
            return left > 7 ? std::vector<BYTE>(r + 7, r + left) : std::vector<BYTE>();
        size_t n = r[0] == 2   ? (left >= 20 ? 20u + r[17] + r[18] + r[19] : 0)
                   : r[0] == 6 ? 6
                   : r[0] == 4 ? 5
                               : 0;
        if (n == 0 || n > left)
            break;
        at += n;
    }
    return {};
}

// The hostile shape a change record adds (the first one beyond the page's
// range, or the first one when none is), built as a peer's blob builds it,
// with nothing refused on the way.
std::unique_ptr<CDrawObj> ShapeOf(const std::vector<BYTE>& change)
{
    std::unique_ptr<CDrawObj> first;
    size_t at = sizeof(WB_CHANGE_ADD_HEAD);
    while (at + sizeof(WB_CHANGE_ITEM_HEAD) <= change.size()) {
        WB_CHANGE_ITEM_HEAD item;
        memcpy(&item, change.data() + at, sizeof item);
        const size_t blob = at + sizeof item;
        if (blob + item.blobLength > change.size())
            break;
        std::unique_ptr<CDrawObj> obj(CDrawObj::CreateByType(item.type, item.id));
        if (obj) {
            obj->Unpack(change.data() + blob, item.blobLength);
            if (!obj->IsWithinPageRange())
                return obj;
            if (!first)
                first = std::move(obj);
        }
        at = blob + item.blobLength;
    }
    return first;
}

// Every shape of the inputs, as the drawing code would get it.
std::vector<std::pair<std::string, std::unique_ptr<CDrawObj>>> AllHostileShapes()
{
    std::vector<std::pair<std::string, std::unique_ptr<CDrawObj>>> shapes;
    for (const wbinputs::Input& in : wbinputs::kBoardPayloads)
        shapes.emplace_back(in.name, ShapeOf(ChangeOfPayload(in)));
    for (const wbinputs::Input& in : wbinputs::kChangeRecords)
        shapes.emplace_back(in.name, ShapeOf(std::vector<BYTE>(in.bytes, in.bytes + in.size)));
    return shapes;
}

// What a drawing handed the platform, caught as a path on a 640 x 480
// bitmap instead of being drawn: its largest coordinate and its points.
struct Recorded
{
    LONGLONG largest = 0;
    int shapes = 0;
};

Recorded DrawRecorded(CDrawObj& obj, int num, int den)
{
    Recorded r;
    CWbCanvas canvas(640, 480);
    CDC* dc = canvas.DC();
    ::BeginPath(dc->GetSafeHdc());
    obj.DrawScaled(dc, num, den);
    ::EndPath(dc->GetSafeHdc());
    const int n = ::GetPath(dc->GetSafeHdc(), NULL, NULL, 0);
    if (n <= 0)
        return r;
    std::vector<POINT> points(n);
    std::vector<BYTE> kinds(n);
    ::GetPath(dc->GetSafeHdc(), points.data(), kinds.data(), n);
    r.shapes = n;
    for (const POINT& p : points)
        for (LONGLONG v : {(LONGLONG)p.x, (LONGLONG)p.y}) {
            v = v < 0 ? -v : v;
            if (v > r.largest)
                r.largest = v;
        }
    return r;
}

// The bytes this process holds for itself.
SIZE_T PrivateBytes()
{
    struct Counters
    {
        DWORD cb;
        DWORD pageFaults;
        SIZE_T peakWorkingSet, workingSet, peakPagedPool, pagedPool, peakNonPagedPool, nonPagedPool,
            pagefile, peakPagefile, privateBytes;
    } c = {};
    c.cb = sizeof c;
    typedef BOOL(WINAPI * Query)(HANDLE, void*, DWORD);
    static Query query = reinterpret_cast<Query>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "K32GetProcessMemoryInfo"));
    return query && query(::GetCurrentProcess(), &c, sizeof c) ? c.privateBytes : 0;
}

// Far more than a 640 x 480 window and the margin the platform is given
// around it, far less than any reproducer's shape.
const LONGLONG kPlatformReach = 20000;

} // namespace

TEST(WbHostileShapes, EveryReproducerIsRefusedWhereItComesIn)
{
    // Relayed changes: the shape is counted as refused and not kept.
    for (const wbinputs::Input& in : wbinputs::kBoardPayloads) {
        std::vector<BYTE> change = ChangeOfPayload(in);
        ASSERT_FALSE(change.empty()) << in.name;
        CWBDocument doc;
        ASSERT_TRUE(doc.CreateBlank(3, 0));
        CWBChange::Result result;
        long before = WbLiveAllocations();
        EXPECT_TRUE(CWBChange::Apply(doc, change.data(), (UINT)change.size(), 0, result))
            << in.name;
        EXPECT_EQ(result.refused, 1) << in.name;
        EXPECT_EQ(doc.CountObjects(), 0) << in.name;
        EXPECT_EQ(WbLiveAllocations(), before) << in.name;
    }
    for (const wbinputs::Input& in : wbinputs::kChangeRecords) {
        CWBDocument doc;
        ASSERT_TRUE(doc.CreateBlank(1, 0));
        CWBChange::Result result;
        EXPECT_TRUE(CWBChange::Apply(doc, in.bytes, (UINT)in.size, 0, result)) << in.name;
        EXPECT_EQ(result.refused, 1) << in.name;
        EXPECT_EQ(doc.CountObjects(), 0) << in.name;
    }
    // Document files open, without the shape, which is counted.
    for (const wbinputs::Input& in : wbinputs::kDocumentFiles) {
        std::string path = WriteInput(in.name, in.bytes, in.size);
        {
            // The first reading makes what a process makes once.
            CWBDocument warm;
            warm.Open(path.c_str());
        }
        CWBDocument doc;
        long before = WbLiveAllocations();
        EXPECT_TRUE(doc.Open(path.c_str())) << in.name;
        EXPECT_GE(doc.GetPageCount(), 1) << in.name;
        EXPECT_GE(doc.GetRefusedCount(), 1) << in.name;
        for (int page = 0; page < doc.GetPageCount(); ++page)
            for (POSITION pos = doc.GetPage(page)->GetHeadPosition(); pos;)
                EXPECT_TRUE(doc.GetPage(page)->GetNext(pos)->IsWithinPageRange()) << in.name;
        doc.Clear();
        EXPECT_EQ(WbLiveAllocations(), before) << in.name << ": a refused shape stayed allocated";
        DeleteFileA(path.c_str());
    }
}

TEST(WbHostileShapes, DrawingHandsThePlatformNoCoordinateBeyondWhatShows)
{
    auto shapes = AllHostileShapes();
    ASSERT_EQ(shapes.size(), 8u);
    for (auto& s : shapes) {
        ASSERT_TRUE(s.second) << s.first;
        ASSERT_GE(s.second->GetPointCount(), 8u) << s.first << ": the blob was not taken";
        EXPECT_FALSE(s.second->IsWithinPageRange()) << s.first;
        // At 1:1, at the largest zoom offered and at the largest a record
        // could once carry.
        const int zooms[][2] = {{1, 1}, {400, 100}, {65535, 100}, {65535, 1}};
        // (A text's glyphs lie where its rectangle does; its danger is its
        // font, bounded below.)
        for (const auto& z : zooms) {
            if (s.second->GetType() == WB_TEXT)
                break;
            Recorded r = DrawRecorded(*s.second, z[0], z[1]);
            EXPECT_LE(r.largest, kPlatformReach)
                << s.first << " at " << z[0] << "/" << z[1] << ": " << r.shapes << " points";
        }
        // And into pixels, which is where the platform faulted.
        CWbCanvas canvas(320, 240);
        s.second->DrawScaled(canvas.DC(), 400, 100);
        s.second->Draw(canvas.DC());
    }
}

// Shapes as large as the page's range at the largest zoom, whose sides run
// across the window: only the stretch that shows reaches the platform.
TEST(WbHostileShapes, SidesAcrossTheWindowReachThePlatformCutToIt)
{
    for (int type : {WB_LINE, WB_ARROW, WB_RECT, WB_RECTFILL, WB_ROUNDRECT, WB_ROUNDRECTFILL,
                     WB_ELLIPSE, WB_ELLIPSEFILL, WB_PENCIL}) {
        SCOPED_TRACE(type);
        std::unique_ptr<CDrawObj> shape(CDrawObj::CreateByType(type, 1));
        if (type == WB_LINE || type == WB_ARROW || type == WB_PENCIL) {
            // From far above left, through the window, to far below right.
            shape->OnLButtonDown(CPoint(-32000, -24000));
            if (type == WB_PENCIL)
                shape->OnMouseMove(CPoint(0, 0));
            shape->OnMouseMove(CPoint(32000, 24000));
            shape->OnLButtonUp(CPoint(32000, 24000));
        } else if (type == WB_ELLIPSE || type == WB_ELLIPSEFILL) {
            // Its top crosses the window.
            shape->SetRect(CRect(-32000, 20, 32000, 32000));
        } else {
            // Its top side crosses the window.
            shape->SetRect(CRect(-32000, 20, 32000, 32000));
        }
        ASSERT_TRUE(shape->IsWithinPageRange());
        Recorded r = DrawRecorded(*shape, 400, 100);
        EXPECT_GT(r.shapes, 0) << "nothing drawn";
        EXPECT_LE(r.largest, kPlatformReach) << r.shapes << " points";
    }
}

// Round shapes whose rectangles reach the ends of the page's range, on both
// sides: at the range they are kept and drawn where they lie; one unit
// further, refused.
TEST(WbHostileShapes, RoundShapesAtTheEndsOfTheRange)
{
    struct Kind
    {
        const char* name;
        int type;
        bool filled;
    };
    const Kind kinds[] = {
        {"ellipse", WB_ELLIPSE, false},
        {"filled ellipse", WB_ELLIPSEFILL, true},
        {"rounded rectangle", WB_ROUNDRECT, false},
        {"filled rounded rectangle", WB_ROUNDRECTFILL, true},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // A pen of width 2 reaches the end; the filled kinds' pen is 1 wide.
        const LONG end = WB_MAX_COORD - (k.filled ? 1 : 2);
        std::unique_ptr<CDrawObj> at(CDrawObj::CreateByType(k.type, 1));
        at->SetColor(RGB(255, 0, 0));
        at->SetWidth(2);
        at->SetRect(CRect(-end, -end, end, end));
        EXPECT_TRUE(at->IsWithinPageRange());
        std::unique_ptr<CDrawObj> beyond(CDrawObj::CreateByType(k.type, 2));
        beyond->SetWidth(2);
        beyond->SetRect(CRect(-end, -end - 1, end, end));
        EXPECT_FALSE(beyond->IsWithinPageRange()) << "one unit beyond the top";
        beyond->SetRect(CRect(-end, -end, end + 1, end));
        EXPECT_FALSE(beyond->IsWithinPageRange()) << "one unit beyond the right";

        // A peer's record of each: the one at the end is kept, the other
        // refused, counted.
        CWBDocument doc;
        ASSERT_TRUE(doc.CreateBlank(1, 0));
        std::vector<BYTE> rec;
        CWBChange::BeginAdd(rec);
        ASSERT_TRUE(CWBChange::AppendAddItem(rec, 0, at.get()));
        ASSERT_TRUE(CWBChange::AppendAddItem(rec, 0, beyond.get()));
        ASSERT_TRUE(CWBChange::EndAdd(rec, 2));
        CWBChange::Result result;
        ASSERT_TRUE(CWBChange::Apply(doc, rec.data(), (UINT)rec.size(), 0, result));
        EXPECT_EQ(doc.CountObjects(), 1);
        EXPECT_EQ(result.refused, 1);

        // At 400 % the shape spans 262,000 pixels; a 200 x 200 window on
        // its left edge, at half its height, shows the edge as an upright
        // line 50 pixels in (rounded rectangles' sides are straight there).
        const LONG left = -end * 4;
        CWbCanvas canvas(200, 200);
        canvas.DC()->SetViewportOrg(-(left - 50), 100);
        at->DrawScaled(canvas.DC(), 400, 100);
        canvas.DC()->SetViewportOrg(0, 0);
        const COLORREF red = RGB(255, 0, 0);
        EXPECT_GT(canvas.Count(red, CRect(47, 0, 54, 200)), 150) << "the edge";
        EXPECT_EQ(canvas.Count(red, CRect(0, 0, 44, 200)), 0) << "outside";
        const int inside = canvas.Count(red, CRect(60, 0, 200, 200));
        if (k.filled) {
            EXPECT_EQ(inside, 140 * 200) << "filled inside";
        } else {
            EXPECT_EQ(inside, 0) << "hollow inside";
        }

        // A window on the top-left corner's curve, where it crosses the
        // corner's diagonal, and the same at the bottom right: the curve
        // passes through the window's middle.
        const double rx =
            k.type == WB_ELLIPSE || k.type == WB_ELLIPSEFILL ? 4.0 * end : 4.0 * end * 2 / 10;
        const double cx = -4.0 * end + rx;
        const LONG onCurve = (LONG)(cx - rx / sqrt(2.0));
        for (int corner = 0; corner < 2; ++corner) {
            const LONG p = corner ? -onCurve : onCurve;
            CWbCanvas c(100, 100);
            c.DC()->SetViewportOrg(-(p - 50), -(p - 50));
            at->DrawScaled(c.DC(), 400, 100);
            c.DC()->SetViewportOrg(0, 0);
            EXPECT_GT(c.Count(red, CRect(45, 45, 56, 56)), 5) << "corner " << corner;
            // Away from the curve, outward: nothing.
            const CRect outward = corner ? CRect(80, 80, 100, 100) : CRect(0, 0, 20, 20);
            EXPECT_EQ(c.Count(red, outward), 0) << "corner " << corner;
        }
    }
}

// A shape that lies partly out of sight and too large to be handed over
// whole looks as the platform draws it where it shows.
TEST(WbHostileShapes, ACutShapeLooksAsThePlatformDrawsItWhole)
{
    const COLORREF blue = RGB(0, 0, 255);
    for (int type : {WB_ELLIPSE, WB_ELLIPSEFILL, WB_ROUNDRECT, WB_ROUNDRECTFILL}) {
        SCOPED_TRACE(type);
        std::unique_ptr<CDrawObj> shape(CDrawObj::CreateByType(type, 1));
        shape->SetColor(blue);
        shape->SetRect(CRect(0, 0, 6000, 3000));
        // The window shows the shape's left end, where its outline bends most.
        CWbCanvas cut(300, 200), whole(300, 200);
        for (CWbCanvas* c : {&cut, &whole})
            c->DC()->SetViewportOrg(100, -1400);
        shape->Draw(cut.DC());
        // The platform's own drawing of the whole shape, for comparison.
        {
            CDC* dc = whole.DC();
            CPen pen(PS_SOLID, 1, blue);
            CBrush brush(blue);
            CPen* oldPen = dc->SelectObject(&pen);
            CGdiObject* oldBrush = (type == WB_ELLIPSEFILL || type == WB_ROUNDRECTFILL)
                                       ? (CGdiObject*)dc->SelectObject(&brush)
                                       : dc->SelectStockObject(NULL_BRUSH);
            switch (type) {
            case WB_ELLIPSE:
                dc->Arc(0, 0, 6000, 3000, 3000, 1500, 3000, 1500);
                break;
            case WB_ELLIPSEFILL:
                dc->Ellipse(0, 0, 6000, 3000);
                break;
            default:
                dc->RoundRect(0, 0, 6000, 3000, 1200, 600);
                break;
            }
            dc->SelectObject(oldPen);
            dc->SelectObject(oldBrush);
        }
        for (CWbCanvas* c : {&cut, &whole})
            c->DC()->SetViewportOrg(0, 0);
        // Every pixel of one drawing has a pixel of the other beside it.
        int drawn = 0, apart = 0;
        for (int y = 1; y < 199; ++y)
            for (int x = 1; x < 299; ++x) {
                const bool a = cut.At(x, y) == blue, b = whole.At(x, y) == blue;
                drawn += a;
                if (a == b)
                    continue;
                CWbCanvas& other = a ? whole : cut;
                bool beside = false;
                for (int dy = -1; dy <= 1 && !beside; ++dy)
                    for (int dx = -1; dx <= 1 && !beside; ++dx)
                        beside = other.At(x + dx, y + dy) == blue;
                apart += !beside;
            }
        EXPECT_GT(drawn, 150);
        EXPECT_LE(apart, 2) << "of " << drawn << " drawn pixels";
    }
}

// Texts whose font is as wide (or as narrow) as a 32-bit value goes, from a
// peer's change record and from documents: refused where they come in (the
// loop above counts them), and whatever a page holds, drawn with a font of
// bounded size, at once and in little memory.
TEST(WbHostileShapes, TextFontsOfAnyWidthDrawBoundedInTimeAndMemory)
{
    const wbinputs::Input& peer = wbinputs::kChangeRecords[1];
    ASSERT_STREQ("change-text-lfwidth-min-hang.bin", peer.name);
    std::unique_ptr<CDrawObj> text = ShapeOf(std::vector<BYTE>(peer.bytes, peer.bytes + peer.size));
    ASSERT_TRUE(text);
    ASSERT_EQ(WB_TEXT, text->GetType());
    LOGFONTA sent;
    text->GetFont(&sent);
    EXPECT_EQ(LONG_MIN, sent.lfWidth);
    EXPECT_FALSE(text->IsWithinPageRange());
    // Moved to where the canvas shows it, its text as a user types one.
    text->SetRect(CRect(10, 10, 600, 400));
    text->SetText("hello board");

    // The widths of the reproducers, the ends of the page's range, none.
    const LONG widths[] = {LONG_MIN, LONG_MAX, 53504, WB_MAX_COORD, -WB_MAX_COORD, 0};
    const int zooms[][2] = {{1, 1}, {400, 100}, {65535, 100}};
    // Once drawn, the platform keeps what a process keeps once.
    {
        CWbCanvas warm(640, 480);
        text->Draw(warm.DC());
    }
    for (LONG width : widths) {
        SCOPED_TRACE(width);
        LOGFONTA font = sent;
        font.lfWidth = width;
        font.lfHeight = 5120;
        font.lfEscapement = 38400;
        font.lfOrientation = LONG_MIN;
        font.lfWeight = LONG_MAX;
        text->SetFont(font);
        for (const auto& z : zooms) {
            const LOGFONTA drawn = CTextObj::DrawnFont(font, z[0], z[1]);
            EXPECT_LE(labs(drawn.lfHeight), 2048) << z[0] << "/" << z[1];
            EXPECT_LE(labs(drawn.lfWidth), 2048) << z[0] << "/" << z[1];
            EXPECT_LT(labs(drawn.lfEscapement), 3600);
            EXPECT_LT(labs(drawn.lfOrientation), 3600);
            EXPECT_GE(drawn.lfWeight, 0);
            EXPECT_LE(drawn.lfWeight, 1000);
        }
        const SIZE_T before = PrivateBytes();
        for (const auto& z : zooms) {
            CWbCanvas canvas(640, 480);
            text->DrawScaled(canvas.DC(), z[0], z[1]);
        }
        const SIZE_T after = PrivateBytes();
        EXPECT_LT(after, before + 48u * 1024 * 1024)
            << (after - before) / 1024 << " KB more after drawing";
    }
    // An ordinary font still draws its text.
    LOGFONTA plain = sent;
    plain.lfHeight = -24;
    plain.lfWidth = 0;
    plain.lfEscapement = plain.lfOrientation = 0;
    plain.lfWeight = FW_NORMAL;
    text->SetFont(plain);
    CWbCanvas canvas(640, 480);
    text->Draw(canvas.DC());
    EXPECT_GT(canvas.CountNotWhite(CRect(10, 10, 600, 60)), 50);
}

// A turned text goes through glyph bitmaps of its own, turned: its font is
// kept to a quarter of the side a level text may have, whether the turn is
// in the escapement, the orientation, or both; a whole turn is no turn.
TEST(WbHostileShapes, TurnedTextIsDrawnWithSmallerGlyphs)
{
    struct Case
    {
        LONG escapement, orientation;
        LONG most;
    };
    const Case cases[] = {
        {0, 0, 2048},    {900, 0, 512},       {0, 900, 512}, {38400, LONG_MIN, 512},
        {3600, 0, 2048}, {-3600, 7200, 2048}, {1, 0, 512},   {0, -1, 512},
    };
    LOGFONTA font = WbTestFont();
    font.lfHeight = 5120;
    font.lfWidth = -53504;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.escapement << " / " << c.orientation);
        font.lfEscapement = c.escapement;
        font.lfOrientation = c.orientation;
        for (int num : {1, 100, 65535}) {
            const LOGFONTA drawn = CTextObj::DrawnFont(font, num, 1);
            EXPECT_EQ(c.most, drawn.lfHeight) << num;
            EXPECT_EQ(-c.most, drawn.lfWidth) << num;
        }
        // A small font keeps its size, turned or not.
        LOGFONTA small = font;
        small.lfHeight = -24;
        small.lfWidth = 10;
        const LOGFONTA drawn = CTextObj::DrawnFont(small, 1, 1);
        EXPECT_EQ(-24, drawn.lfHeight);
        EXPECT_EQ(10, drawn.lfWidth);
    }
}
