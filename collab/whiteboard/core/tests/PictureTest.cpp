// Page background pictures come from documents and peers: only bytes whose
// head is whole and agrees with their length reach the system's picture
// loader, every kind the whiteboard offers still loads, and a document
// whose first page's picture is garbage opens without it. Pictures are
// judged by the size they claim, and JPEGs decoded at the size shown.
#include "CWBDocument.h"
#include "CWBJpegDecoder.h"
#include "CWBPicture.h"
#include "WbAllocCounter.h"
#include "TestImages.h"
#include "WbHostileInputs.h"
#include "WbTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

typedef std::vector<BYTE> Bytes;

void PutU16(Bytes& b, size_t at, DWORD v)
{
    b[at] = (BYTE)v;
    b[at + 1] = (BYTE)(v >> 8);
}
void PutU32(Bytes& b, size_t at, DWORD v)
{
    PutU16(b, at, v & 0xFFFF);
    PutU16(b, at + 2, v >> 16);
}
DWORD U32At(const Bytes& b, size_t at)
{
    return b[at] | (DWORD)b[at + 1] << 8 | (DWORD)b[at + 2] << 16 | (DWORD)b[at + 3] << 24;
}

// A 16 x 16 icon of 32-bit pixels with its mask.
Bytes MakeIcon()
{
    const DWORD image = 40 + 16 * 16 * 4 + 16 * 4;
    Bytes b(6 + 16 + image, 0);
    PutU16(b, 2, 1);
    PutU16(b, 4, 1);
    b[6] = 16;
    b[7] = 16;
    PutU16(b, 10, 1);
    PutU16(b, 12, 32);
    PutU32(b, 14, image);
    PutU32(b, 18, 22);
    PutU32(b, 22, 40);
    PutU32(b, 26, 16);
    PutU32(b, 30, 32); // both halves: colours and mask
    PutU16(b, 34, 1);
    PutU16(b, 36, 32);
    for (size_t i = 0; i < 16 * 16; ++i)
        PutU32(b, 62 + i * 4, 0xFF0000FF);
    return b;
}

// A 40 x 30 enhanced metafile with one rectangle.
Bytes MakeEmf()
{
    RECT frame = {0, 0, 1000, 750}; // hundredths of a millimetre
    HDC dc = ::CreateEnhMetaFileA(NULL, NULL, &frame, NULL);
    ::Rectangle(dc, 2, 2, 30, 20);
    HENHMETAFILE emf = ::CloseEnhMetaFile(dc);
    Bytes b(::GetEnhMetaFileBits(emf, 0, NULL));
    ::GetEnhMetaFileBits(emf, (UINT)b.size(), b.data());
    ::DeleteEnhMetaFile(emf);
    return b;
}

// A metafile with the 22-byte head that gives its size.
Bytes MakePlaceableWmf()
{
    HDC dc = ::CreateMetaFileA(NULL);
    ::Rectangle(dc, 2, 2, 30, 20);
    HMETAFILE wmf = ::CloseMetaFile(dc);
    Bytes meta(::GetMetaFileBitsEx(wmf, 0, NULL));
    ::GetMetaFileBitsEx(wmf, (UINT)meta.size(), meta.data());
    ::DeleteMetaFile(wmf);
    Bytes b(22 + meta.size(), 0);
    std::copy(meta.begin(), meta.end(), b.begin() + 22);
    PutU32(b, 0, 0x9AC6CDD7);
    PutU16(b, 10, 40);   // right
    PutU16(b, 12, 30);   // bottom
    PutU16(b, 14, 1440); // units per inch
    WORD sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= (WORD)(b[i * 2] | b[i * 2 + 1] << 8);
    PutU16(b, 20, sum);
    return b;
}

// A 2 x 2 picture with a global colour table of two colours.
Bytes MakeGif()
{
    const BYTE gif[] = {'G', 'I',  'F', '8', '9', 'a', 2,    0,    2,    0,    0x80, 0,
                        0,   0xFF, 0,   0,   0,   0,   0xFF, 0x2C, 0,    0,    0,    0,
                        2,   0,    2,   0,   0,   2,   3,    0x84, 0x1F, 0x05, 0,    0x3B};
    return Bytes(gif, gif + sizeof gif);
}

// An enhanced metafile whose head says 135 bytes (no whole number of
// words), so that its records run into each other: the system's metafile
// player, handed it, did not finish drawing it into a 64 x 48 bitmap in 60
// seconds (found by changing a few bytes of a metafile the system wrote).
const BYTE kEmfOfRecordsRunTogether[] = {
    0x01, 0x00, 0x00, 0x00, 0x87, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
    0x1d, 0x00, 0x00, 0x00, 0x13, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xe8, 0x03, 0x00, 0x00, 0xee, 0x02, 0x00, 0x00, 0x20, 0x45, 0x4d, 0x46, 0x00, 0x00, 0x01, 0x00,
    0x98, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x8d, 0x00, 0x00, 0x00, 0x53, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00,
    0x53, 0x01, 0x00, 0x00, 0x0f, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe5, 0x00, 0x38, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x38, 0x2c, 0x05, 0x00, 0x98, 0x22, 0x04, 0x00, 0x2b, 0x00, 0x00, 0x00,
    0x18, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x1d, 0x00, 0x00, 0x00,
    0x13, 0x00, 0x00, 0x00, 0x0e, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x10, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00,
};

struct Picture
{
    const char* name;
    CWBPicture::Kind kind;
    Bytes bytes;
};

std::vector<Picture> EveryKind()
{
    std::vector<uint8_t> bmp = TestImages::SolidBitmap(40, 30, 0x3366CC);
    std::vector<uint8_t> jpeg = TestImages::MakeJpeg(40, 30, 3);
    return {
        {"bmp", CWBPicture::KIND_BMP, Bytes(bmp.begin(), bmp.end())},
        {"jpeg", CWBPicture::KIND_JPEG, Bytes(jpeg.begin(), jpeg.end())},
        {"gif", CWBPicture::KIND_GIF, MakeGif()},
        {"icon", CWBPicture::KIND_ICON, MakeIcon()},
        {"wmf", CWBPicture::KIND_WMF, MakePlaceableWmf()},
        {"emf", CWBPicture::KIND_EMF, MakeEmf()},
    };
}

std::string ScratchFile(const std::string& name, const BYTE* bytes, size_t size)
{
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    std::string path =
        std::string(folder) + "wbpicture_" + std::to_string(::GetCurrentProcessId()) + "_" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        fwrite(bytes, 1, size, f);
        fclose(f);
    }
    return path;
}

} // namespace

TEST(WbPicture, EveryKindOfferedLoadsMeasuresAndDraws)
{
    for (const Picture& p : EveryKind()) {
        SCOPED_TRACE(p.name);
        ASSERT_GT(p.bytes.size(), 20u);
        EXPECT_EQ(p.kind, CWBPicture::Examine(p.bytes.data(), (DWORD)p.bytes.size()));
        CWBPicture picture;
        ASSERT_TRUE(picture.Load(p.bytes.data(), (DWORD)p.bytes.size()));
        SIZE size = picture.GetPixelSize();
        EXPECT_GT(size.cx, 0);
        EXPECT_GT(size.cy, 0);
        CWbCanvas canvas(64, 48);
        CBitmap bitmap;
        EXPECT_TRUE(picture.Render(canvas.DC(), 64, 48, bitmap));
        EXPECT_TRUE(bitmap.GetSafeHandle() != NULL);
    }
    EXPECT_EQ(0, CWBPicture::FaultCount());
}

// Every picture cut short, or with its head saying more than it holds, is
// refused before the loader sees it; so are bytes of no picture at all.
TEST(WbPicture, CutOrGarbledPicturesNeverReachTheLoader)
{
    const LONG refusedBefore = CWBPicture::RefusedCount();
    int refused = 0;
    for (const Picture& p : EveryKind()) {
        SCOPED_TRACE(p.name);
        // Cut at every length up to its head's end and a few beyond.
        const size_t n = p.bytes.size();
        std::vector<size_t> cuts;
        for (size_t cut = 0; cut < 64 && cut < n; ++cut)
            cuts.push_back(cut);
        for (size_t cut : {n / 2, n - 1})
            cuts.push_back(cut);
        for (size_t cut : cuts) {
            EXPECT_EQ(CWBPicture::KIND_NONE, CWBPicture::Examine(p.bytes.data(), (DWORD)cut))
                << "cut at " << cut << " of " << n;
            CWBPicture picture;
            EXPECT_FALSE(picture.Load(p.bytes.data(), (DWORD)cut));
            refused += cut > 0; // no bytes at all are no picture to look at
        }
    }
    // Heads that lie about what follows.
    std::vector<uint8_t> bmp = TestImages::SolidBitmap(40, 30, 0x3366CC);
    struct Garbled
    {
        const char* name;
        size_t at;
        DWORD value;
    };
    const Garbled lies[] = {
        {"pixels beyond the end", 10, 0x7FFFFFF0},
        {"width beyond any page", 18, 0x7FFFFFFF},
        {"height below any page", 22, 0x80000000},
        {"no planes", 26, 0},
        {"3 bits a pixel", 28, 3},
        {"compression of another kind", 30, 9},
    };
    for (const Garbled& g : lies) {
        Bytes b(bmp.begin(), bmp.end());
        if (g.at == 26 || g.at == 28)
            PutU16(b, g.at, g.value);
        else
            PutU32(b, g.at, g.value);
        EXPECT_EQ(CWBPicture::KIND_NONE, CWBPicture::Examine(b.data(), (DWORD)b.size())) << g.name;
        CWBPicture picture;
        EXPECT_FALSE(picture.Load(b.data(), (DWORD)b.size())) << g.name;
        ++refused;
    }
    // A metafile whose records run into each other, and one with a record of
    // no length: their player would never finish.
    Bytes stalls(kEmfOfRecordsRunTogether,
                 kEmfOfRecordsRunTogether + sizeof kEmfOfRecordsRunTogether);
    Bytes zeroRecord = MakeEmf();
    PutU32(zeroRecord, U32At(zeroRecord, 4) + 4, 0);
    Bytes endless = MakePlaceableWmf();
    PutU32(endless, 22 + 18, 0);
    for (const Bytes* b : {&stalls, &zeroRecord, &endless}) {
        EXPECT_EQ(CWBPicture::KIND_NONE, CWBPicture::Examine(b->data(), (DWORD)b->size()));
        CWBPicture picture;
        EXPECT_FALSE(picture.Load(b->data(), (DWORD)b->size()));
        ++refused;
    }
    EXPECT_EQ(refusedBefore + refused, CWBPicture::RefusedCount());
    EXPECT_EQ(0, CWBPicture::FaultCount());
}

// The document a peer or a file hands over, whose first page's picture bytes
// are garbage: it opens with its drawings, the picture is refused before the
// system's loader sees it, and the page keeps the size it had.
TEST(WbPicture, ADocumentWithAGarbageBackgroundOpensWithoutIt)
{
    for (const wbinputs::Input& in : wbinputs::kPictureDocumentFiles) {
        SCOPED_TRACE(in.name);
        const std::string path = ScratchFile(in.name, in.bytes, in.size);
        const LONG refusedBefore = CWBPicture::RefusedCount();
        CWBDocument doc;
        SIZE blank;
        doc.GetPageSize(&blank);
        ASSERT_TRUE(doc.Open(path.c_str()));
        EXPECT_GE(doc.GetPageCount(), 1);
        EXPECT_GT(doc.CountObjects(), 0);
        ASSERT_FALSE(doc.GetPage(0)->m_strBackground.IsEmpty());
        EXPECT_GT(CWBPicture::RefusedCount(), refusedBefore);
        SIZE size;
        doc.GetPageSize(&size);
        EXPECT_EQ(blank.cx, size.cx);
        EXPECT_EQ(blank.cy, size.cy);
        // The view's road: the stored picture loaded from its file.
        CWBPicture picture;
        EXPECT_FALSE(picture.LoadFile(doc.GetPage(0)->m_strBackground));
        for (int page = 0; page < doc.GetPageCount(); ++page)
            if (!doc.GetPage(page)->m_strBackground.IsEmpty())
                ::DeleteFileA(doc.GetPage(page)->m_strBackground);
        ::DeleteFileA(path.c_str());
    }
    EXPECT_EQ(0, CWBPicture::FaultCount());
}

namespace {

// The first picture of the document whose pictures claim 20000 x 20000: a
// grey JPEG of 156 bytes. Given a size and a number of coded bytes, its head
// up to the scan, then that many coded zero bytes and the end marker.
Bytes ClaimingJpeg(WORD width, WORD height, size_t coded)
{
    const wbinputs::Input& doc = wbinputs::kHugePictureDocumentFiles[0];
    const BYTE head[] = {0xFF, 0xD8, 0xFF, 0xDB};
    const BYTE* start = std::search(doc.bytes, doc.bytes + doc.size, head, head + sizeof head);
    const BYTE scan[] = {0xFF, 0xDA, 0x00, 0x08};
    const BYTE* at = std::search(start, doc.bytes + doc.size, scan, scan + sizeof scan);
    Bytes b(start, at + 10);
    const BYTE frame[] = {0xFF, 0xC0};
    const size_t sof = std::search(b.begin(), b.end(), frame, frame + 2) - b.begin();
    b[sof + 5] = (BYTE)(height >> 8);
    b[sof + 6] = (BYTE)height;
    b[sof + 7] = (BYTE)(width >> 8);
    b[sof + 8] = (BYTE)width;
    b.insert(b.end(), coded, 0);
    b.push_back(0xFF);
    b.push_back(0xD9);
    return b;
}

// The coded bytes a grey picture of that size needs at the least: a bit for
// every 8 x 8 pixels.
size_t LeastCoded(WORD width, WORD height)
{
    return ((size_t)(width + 7) / 8 * ((height + 7) / 8) + 7) / 8;
}

} // namespace

// A picture is judged by the size it claims before any decoder is given it:
// beyond the page's pixel budget, or with fewer coded bytes than its pixels
// need, it is refused; within both it loads without being decoded.
TEST(WbPicture, APictureIsJudgedByTheSizeItClaimsBeforeAnyDecoder)
{
    struct Case
    {
        const char* name;
        WORD width, height;
        size_t coded;
        bool loads;
    };
    const Case cases[] = {
        {"the document's own: 20000 x 20000 in 146 coded bytes", 20000, 20000, 146, false},
        {"12000 x 12000 in 146 coded bytes", 12000, 12000, 146, false},
        {"at the budget, coded as it must be", 8192, 8192, LeastCoded(8192, 8192), true},
        {"a column beyond the budget", 8193, 8192, LeastCoded(8193, 8192), false},
        {"a row beyond the budget", 8192, 8193, LeastCoded(8192, 8193), false},
        {"within the budget, coded enough", 800, 800, LeastCoded(800, 800), true},
        {"within the budget, a byte short", 800, 800, LeastCoded(800, 800) - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes b = ClaimingJpeg(c.width, c.height, c.coded);
        CWBPicture::Head head;
        ASSERT_EQ(CWBPicture::KIND_JPEG, CWBPicture::Examine(b.data(), (DWORD)b.size(), &head));
        EXPECT_EQ(c.width, head.claimed.cx);
        EXPECT_EQ(c.height, head.claimed.cy);
        const LONG refusedBefore = CWBPicture::RefusedCount();
        const LONGLONG decodedBefore = CWBJpegDecoder::DecodedPixels();
        CWBPicture picture;
        EXPECT_EQ(c.loads, picture.Load(b.data(), (DWORD)b.size()) != FALSE);
        EXPECT_EQ(!c.loads, picture.IsTooLarge() != FALSE);
        EXPECT_EQ(refusedBefore + (c.loads ? 0 : 1), CWBPicture::RefusedCount());
        EXPECT_EQ(decodedBefore, CWBJpegDecoder::DecodedPixels()) << "decoded on loading";
        if (c.loads) {
            const SIZE size = picture.GetPixelSize();
            EXPECT_EQ(c.width, size.cx);
            EXPECT_EQ(c.height, size.cy);
        }
    }
}

// A JPEG is decoded at the size it is shown: the smallest of libjpeg's
// eighths that covers it, never more pixels than a drawing may make; a page
// shown with more pixels than that gets a smaller bitmap of its shape.
TEST(WbPicture, AJpegIsDecodedAtTheSizeItIsShownWithinThePixelBudget)
{
    const std::vector<uint8_t> made = TestImages::MakeJpeg(6000, 1000, 1, 50);
    CWBPicture picture;
    ASSERT_TRUE(picture.Load(made.data(), (DWORD)made.size()));
    EXPECT_EQ(6000, picture.GetPixelSize().cx);
    EXPECT_EQ(1000, picture.GetPixelSize().cy);
    struct Case
    {
        int cx, cy;
        LONGLONG mostDecoded; // pixels
        SIZE bitmap;
        bool reduced;
    };
    const Case cases[] = {
        // An eighth covers 600 x 100: 750 x 125 decoded.
        {600, 100, 750 * 125, {600, 100}, false},
        // Two eighths for 1200 x 200 and a pixel more.
        {1201, 150, 1500 * 250, {1201, 150}, false},
        // The whole page: over the budget, so a bitmap of its shape within
        // the budget, from a picture decoded at a scale within it too.
        {6000, 1000, (LONGLONG)CWBPicture::kMaxDrawnPixels, {5016, 836}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << " x " << c.cy);
        const LONGLONG before = CWBJpegDecoder::DecodedPixels();
        CWbCanvas canvas(64, 48);
        CBitmap bitmap;
        SIZE size = {0, 0};
        ASSERT_TRUE(picture.Render(canvas.DC(), c.cx, c.cy, bitmap, &size));
        const LONGLONG decoded = CWBJpegDecoder::DecodedPixels() - before;
        EXPECT_GT(decoded, 0);
        EXPECT_LE(decoded, c.mostDecoded);
        EXPECT_EQ(c.bitmap.cx, size.cx);
        EXPECT_EQ(c.bitmap.cy, size.cy);
        BITMAP info = {};
        bitmap.GetBitmap(&info);
        EXPECT_EQ(size.cx, info.bmWidth);
        EXPECT_EQ(size.cy, info.bmHeight);
        EXPECT_EQ(c.reduced, picture.WasReduced() != FALSE);
        // The picture is drawn, not left white.
        CDC dc;
        dc.CreateCompatibleDC(canvas.DC());
        CBitmap* old = dc.SelectObject(&bitmap);
        int dark = 0;
        for (int x = 0; x < size.cx; x += size.cx / 16)
            dark += GetRValue(dc.GetPixel(x, size.cy / 2)) < 200;
        dc.SelectObject(old);
        EXPECT_GT(dark, 0);
    }
    // A small picture shown larger is decoded at its own size, and is no
    // reduction.
    const std::vector<uint8_t> small = TestImages::MakeJpeg(40, 30, 3);
    CWBPicture little;
    ASSERT_TRUE(little.Load(small.data(), (DWORD)small.size()));
    const LONGLONG before = CWBJpegDecoder::DecodedPixels();
    CWbCanvas canvas(64, 48);
    CBitmap bitmap;
    ASSERT_TRUE(little.Render(canvas.DC(), 400, 300, bitmap));
    EXPECT_EQ(40 * 30, CWBJpegDecoder::DecodedPixels() - before);
    EXPECT_FALSE(little.WasReduced());
}

// The document whose two pages' pictures claim 20000 x 20000 pixels opens
// at once: nothing is decoded, the pictures are refused for their size, the
// page keeps its size, and the memory it takes is that of its bytes.
TEST(WbPicture, TheDocumentOfPicturesClaimingHugeSizesOpensWithoutDecodingThem)
{
    for (const wbinputs::Input& in : wbinputs::kHugePictureDocumentFiles) {
        SCOPED_TRACE(in.name);
        const std::string path = ScratchFile(in.name, in.bytes, in.size);
        {
            // The first reading makes what a process makes once.
            CWBDocument warm;
            ASSERT_TRUE(warm.Open(path.c_str()));
            for (int page = 0; page < warm.GetPageCount(); ++page)
                ::DeleteFileA(warm.GetPage(page)->m_strBackground);
            warm.Clear();
        }
        const LONGLONG decodedBefore = CWBJpegDecoder::DecodedPixels();
        std::vector<std::string> files;
        files.reserve(2);
        const long allocationsBefore = WbLiveAllocations();
        {
            CWBDocument doc;
            SIZE blank;
            doc.GetPageSize(&blank);
            ASSERT_TRUE(doc.Open(path.c_str()));
            EXPECT_EQ(2, doc.GetPageCount());
            EXPECT_EQ(2, doc.CountBackgrounds());
            SIZE size;
            doc.GetPageSize(&size);
            EXPECT_EQ(blank.cx, size.cx);
            EXPECT_EQ(blank.cy, size.cy);
            for (int page = 0; page < doc.GetPageCount(); ++page)
                files.push_back((LPCTSTR)doc.GetPage(page)->m_strBackground);
            doc.Clear();
        }
        // Nothing left but the names of its pictures' files, kept here.
        EXPECT_EQ(allocationsBefore + (long)files.size(), WbLiveAllocations());
        for (const std::string& file : files) {
            SIZE claimed;
            EXPECT_FALSE(CWBDocument::GetPictureSize(file.c_str(), &claimed));
            // The view's road: refused for its size, and said so.
            CWBPicture picture;
            EXPECT_FALSE(picture.LoadFile(file.c_str()));
            EXPECT_TRUE(picture.IsTooLarge());
            CWbCanvas canvas(64, 48);
            CBitmap bitmap;
            EXPECT_FALSE(picture.Render(canvas.DC(), 20000, 20000, bitmap));
            ::DeleteFileA(file.c_str());
        }
        EXPECT_EQ(decodedBefore, CWBJpegDecoder::DecodedPixels());
        ::DeleteFileA(path.c_str());
    }
    EXPECT_EQ(0, CWBPicture::FaultCount());
}
