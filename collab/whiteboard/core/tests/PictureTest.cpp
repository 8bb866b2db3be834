// Page background pictures come from documents and peers: only bytes whose
// head is whole and agrees with their length reach the system's picture
// loader, every kind the whiteboard offers still loads, and a document
// whose first page's picture is garbage opens without it.
#include "CWBDocument.h"
#include "CWBPicture.h"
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
