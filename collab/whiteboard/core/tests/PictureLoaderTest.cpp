// Page pictures drawn off the window's thread: the loader posts when a
// picture is ready and drops what was cancelled or replaced, the cache keeps
// what its bound in bytes holds, and libjpeg's warnings on a picture become
// one log line.
// The framework's headers come before the system's.
#include "CWBPicture.h"

#include "CDebugOutputCapture.h"
#include "CWBJpegDecoder.h"
#include "CWBPictureCache.h"
#include "CWBPictureLoader.h"
#include "TestImages.h"
#include "WbHostileInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const UINT kReady = WM_APP + 7;

std::string Scratch(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = TestImages::ScratchFolder("wbloader") + name;
    TestImages::WriteAll(path, bytes);
    return path;
}

CWBPictureCache::Key KeyFor(const std::string& path, int cx, int cy)
{
    CWBPictureCache::Key key;
    if (!CWBPictureCache::KeyOf(path.c_str(), cx, cy, &key))
        key.path = path; // a file that is not there
    key.cx = cx;
    key.cy = cy;
    return key;
}

// A window of this thread that keeps the tickets of the ready messages.
struct Receiver
{
    HWND hwnd = ::CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    std::vector<UINT> tickets;
    ~Receiver() { ::DestroyWindow(hwnd); }
    // Pumps until a ready message came, at most ms.
    bool WaitReady(DWORD ms)
    {
        const DWORD start = ::GetTickCount();
        while (::GetTickCount() - start < ms) {
            MSG msg;
            while (::PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) {
                if (msg.message == kReady) {
                    tickets.push_back((UINT)msg.wParam);
                    return true;
                }
                ::DispatchMessageA(&msg);
            }
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, 50, QS_ALLINPUT);
        }
        return false;
    }
};

// Waits (at most ms) until done() holds.
template <typename Done>
bool Within(DWORD ms, Done done)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start >= ms)
            return false;
        ::Sleep(5);
    }
    return true;
}

CWBPictureCache::PicturePtr PictureOf(size_t pixels)
{
    auto p = std::make_shared<CWBPictureCache::Picture>();
    p->pixels.assign(pixels, 0);
    p->made = SIZE{(LONG)pixels, 1};
    return p;
}

} // namespace

// Each kind of file comes back with its outcome, posted to the window with
// the ticket of its request: a JPEG drawn at the size asked, one claiming
// 20000 x 20000 refused, a bitmap left to the window's thread, a file that
// is not there failed.
TEST(WbPictureLoader, EachFileComesBackWithItsOutcomeAndTicket)
{
    const wbinputs::Input& doc = wbinputs::kHugePictureDocumentFiles[0];
    const BYTE head[] = {0xFF, 0xD8, 0xFF, 0xDB};
    const BYTE* claims = std::search(doc.bytes, doc.bytes + doc.size, head, head + sizeof head);
    ASSERT_LE((size_t)(claims - doc.bytes) + 156, doc.size);
    struct Case
    {
        const char* name;
        std::string path;
        CWBPictureLoader::Outcome outcome;
    };
    const Case cases[] = {
        {"jpeg", Scratch("a.jpg", TestImages::MakeJpeg(300, 200, 3)),
         CWBPictureLoader::outcomeShown},
        {"claims", Scratch("claims.jpg", std::vector<uint8_t>(claims, claims + 156)),
         CWBPictureLoader::outcomeRefused},
        {"bitmap", Scratch("b.bmp", TestImages::SolidBitmap(30, 20, 0x00FF00)),
         CWBPictureLoader::outcomeOther},
        {"missing", "C:\\no such folder\\x.jpg", CWBPictureLoader::outcomeFailed},
    };
    CWBPictureCache cache;
    CWBPictureLoader loader(cache);
    Receiver window;
    ASSERT_NE((HWND)NULL, window.hwnd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LONG drawnBefore = CWBPictureLoader::DrawnCount();
        const UINT ticket = loader.Request(KeyFor(c.path, 150, 100), window.hwnd, kReady);
        ASSERT_NE(0u, ticket);
        ASSERT_TRUE(window.WaitReady(60000));
        EXPECT_EQ(ticket, window.tickets.back());
        CWBPictureLoader::Result result;
        ASSERT_TRUE(loader.Take(ticket, &result));
        EXPECT_EQ(c.outcome, result.outcome);
        // Taken once only.
        EXPECT_FALSE(loader.Take(ticket, &result));
        if (c.outcome == CWBPictureLoader::outcomeShown) {
            ASSERT_TRUE(result.picture);
            EXPECT_EQ(150, result.picture->made.cx);
            EXPECT_EQ(100, result.picture->made.cy);
            ASSERT_EQ(150u * 100u, result.picture->pixels.size());
            // The pattern, not an empty page.
            int dark = 0;
            for (DWORD p : result.picture->pixels)
                dark += (p & 0xFF) < 128;
            EXPECT_GT(dark, 1000);
            EXPECT_EQ(drawnBefore + 1, CWBPictureLoader::DrawnCount());
            // Asked again, it comes from the cache, not from libjpeg.
            const LONGLONG decoded = CWBJpegDecoder::DecodedPixels();
            const UINT again = loader.Request(KeyFor(c.path, 150, 100), window.hwnd, kReady);
            ASSERT_TRUE(window.WaitReady(60000));
            ASSERT_TRUE(loader.Take(again, &result));
            EXPECT_EQ(CWBPictureLoader::outcomeShown, result.outcome);
            EXPECT_EQ(decoded, CWBJpegDecoder::DecodedPixels());
        } else {
            EXPECT_FALSE(result.picture);
            EXPECT_EQ(drawnBefore, CWBPictureLoader::DrawnCount());
        }
    }
    EXPECT_EQ(1u, cache.Count());
}

// A picture whose bytes the caller holds is drawn as a file is, and no
// file is read for it (there is none of its name); its key tells it from a
// picture differing in its first or last byte, or in its length.
TEST(WbPictureLoader, BytesInHandAreDrawnAndKeyedByEveryByte)
{
    const std::vector<BYTE> jpeg = TestImages::MakeJpeg(300, 200, 3);
    const CWBPictureCache::Key key = CWBPictureCache::KeyOfBytes("in hand", jpeg, 150, 100);
    EXPECT_EQ(jpeg.size(), key.bytes);
    EXPECT_TRUE(key == CWBPictureCache::KeyOfBytes("in hand", jpeg, 150, 100));
    std::vector<BYTE> first = jpeg, last = jpeg, longer = jpeg;
    first.front() ^= 1;
    last.back() ^= 1;
    longer.push_back(0);
    for (const std::vector<BYTE>* other : {&first, &last, &longer})
        EXPECT_FALSE(key == CWBPictureCache::KeyOfBytes("in hand", *other, 150, 100));
    EXPECT_FALSE(key == CWBPictureCache::KeyOfBytes("in hand", jpeg, 151, 100));

    CWBPictureCache cache;
    CWBPictureLoader loader(cache);
    Receiver window;
    std::vector<BYTE> given = jpeg;
    const UINT ticket = loader.Request(key, std::move(given), window.hwnd, kReady);
    ASSERT_NE(0u, ticket);
    ASSERT_TRUE(window.WaitReady(60000));
    CWBPictureLoader::Result result;
    ASSERT_TRUE(loader.Take(ticket, &result));
    EXPECT_EQ(CWBPictureLoader::outcomeShown, result.outcome);
    ASSERT_TRUE(result.picture);
    EXPECT_EQ(150, result.picture->made.cx);
    EXPECT_EQ(100, result.picture->made.cy);
    EXPECT_TRUE(cache.Find(key));
    EXPECT_FALSE(cache.Find(CWBPictureCache::KeyOfBytes("in hand", last, 150, 100)));
}

// A request replaced by another, or cancelled, never comes back: only the
// last one's message comes, the one before cannot be taken, and a cancelled
// one posts nothing even once its picture would be done.
TEST(WbPictureLoader, WhatIsReplacedOrCancelledNeverComesBack)
{
    const std::string large = Scratch("large.jpg", TestImages::MakeJpeg(2048, 1536, 3, 80));
    const std::string small = Scratch("small.jpg", TestImages::MakeJpeg(64, 48, 3));
    CWBPictureCache cache;
    CWBPictureLoader loader(cache);
    Receiver window;
    const UINT first = loader.Request(KeyFor(large, 2048, 1536), window.hwnd, kReady);
    const UINT second = loader.Request(KeyFor(small, 64, 48), window.hwnd, kReady);
    ASSERT_NE(first, second);
    ASSERT_TRUE(window.WaitReady(60000));
    EXPECT_EQ(second, window.tickets.back());
    CWBPictureLoader::Result result;
    EXPECT_FALSE(loader.Take(first, &result));
    ASSERT_TRUE(loader.Take(second, &result));
    EXPECT_EQ(64, result.picture->made.cx);

    // The large one again, cancelled once its drawing began: the drawing
    // ends without a picture and nothing is posted for it.
    const LONG started = CWBPictureLoader::StartedCount();
    const LONG ended = CWBPictureLoader::DrawnCount() + CWBPictureLoader::CancelledCount();
    const UINT third = loader.Request(KeyFor(large, 2048, 1536), window.hwnd, kReady);
    ASSERT_TRUE(Within(60000, [&] { return CWBPictureLoader::StartedCount() > started; }));
    loader.Cancel();
    ASSERT_TRUE(Within(60000, [&] {
        return CWBPictureLoader::DrawnCount() + CWBPictureLoader::CancelledCount() > ended;
    }));
    EXPECT_FALSE(loader.Take(third, &result));
    EXPECT_EQ(nullptr, cache.Find(KeyFor(large, 2048, 1536)));
    // The one after it comes back alone (the thread posts in order: one
    // for the cancelled request would come first).
    const UINT fourth = loader.Request(KeyFor(small, 32, 24), window.hwnd, kReady);
    ASSERT_TRUE(window.WaitReady(60000));
    EXPECT_EQ(fourth, window.tickets.back()) << "a cancelled request was posted";
    EXPECT_EQ(2u, window.tickets.size());

    // Inside libjpeg a cancel is seen between rows: the decoding ends there.
    const std::vector<uint8_t> bytes = TestImages::ReadAll(large);
    CWBJpegDecoder decoder;
    int asked = 0;
    const LONGLONG before = CWBJpegDecoder::DecodedPixels();
    EXPECT_FALSE(decoder.Decode(bytes.data(), (DWORD)bytes.size(), 2048, 1536, 1 << 22,
                                [&] { return ++asked > 10; }));
    EXPECT_EQ(11, asked);
    EXPECT_EQ(before, CWBJpegDecoder::DecodedPixels());
    EXPECT_TRUE(decoder.Pixels().empty());
}

// The cache finds a picture by its file as it stands and the size shown,
// and keeps within its bound in bytes, the entry used longest ago going
// first; a picture larger than the bound is not kept.
TEST(WbPictureLoader, TheCacheKeepsWithinItsBoundTheLatestUsed)
{
    CWBPictureCache cache(1000 * sizeof(DWORD));
    CWBPictureCache::Key a, b, c;
    a.path = "a.jpg";
    a.cx = 10;
    b = a;
    b.cx = 11; // another size shown
    c = a;
    c.written = 5; // the file written again
    cache.Add(a, PictureOf(400));
    cache.Add(b, PictureOf(400));
    EXPECT_TRUE(cache.Find(a));
    EXPECT_TRUE(cache.Find(b));
    EXPECT_FALSE(cache.Find(c));
    EXPECT_EQ(800 * sizeof(DWORD), cache.Bytes());
    // a used last: b goes when c comes.
    ASSERT_TRUE(cache.Find(a));
    cache.Add(c, PictureOf(400));
    EXPECT_TRUE(cache.Find(a));
    EXPECT_FALSE(cache.Find(b));
    EXPECT_TRUE(cache.Find(c));
    EXPECT_LE(cache.Bytes(), 1000 * sizeof(DWORD));
    // Exactly the bound is kept (alone); one pixel more is not.
    CWBPictureCache::Key d = a, e = a;
    d.path = "d.jpg";
    e.path = "e.jpg";
    cache.Add(d, PictureOf(1000));
    EXPECT_TRUE(cache.Find(d));
    EXPECT_EQ(1u, cache.Count());
    cache.Add(e, PictureOf(1001));
    EXPECT_FALSE(cache.Find(e));
    EXPECT_TRUE(cache.Find(d));
    // The same key again replaces its picture, counted once.
    cache.Add(d, PictureOf(600));
    EXPECT_EQ(600 * sizeof(DWORD), cache.Bytes());
    // Filled to the byte, both stay; a byte more, and the older goes.
    cache.Add(e, PictureOf(400));
    EXPECT_EQ(1000 * sizeof(DWORD), cache.Bytes());
    EXPECT_TRUE(cache.Find(d));
    EXPECT_TRUE(cache.Find(e));
    cache.Add(a, PictureOf(1));
    EXPECT_FALSE(cache.Find(d));
    EXPECT_TRUE(cache.Find(e));
    EXPECT_EQ(401 * sizeof(DWORD), cache.Bytes());
}

// A picture that ends early is finished by libjpeg, warning on the way: the
// board says so in one log line per picture, naming the first warning and
// how many came, whatever their number; a whole picture says nothing.
TEST(WbPictureLoader, LibjpegsWarningsOnAPictureAreOneLogLine)
{
    std::vector<uint8_t> whole = TestImages::MakeJpeg(256, 256, 3, 90);
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() / 3);
    CDebugOutputCapture capture;
    ASSERT_TRUE(capture.Active());
    CWBJpegDecoder decoder;
    ASSERT_TRUE(decoder.Decode(whole.data(), (DWORD)whole.size(), 256, 256, 1 << 20));
    EXPECT_EQ(0, capture.Count("libjpeg warned"));
    for (int picture = 1; picture <= 2; ++picture) {
        ASSERT_TRUE(decoder.Decode(cut.data(), (DWORD)cut.size(), 256, 256, 1 << 20));
        EXPECT_EQ(256, decoder.Height());
        EXPECT_EQ(picture, capture.Count("libjpeg warned"));
    }
    std::string line;
    for (const std::string& l : capture.Lines())
        if (l.find("libjpeg warned") != std::string::npos)
            line = l;
    EXPECT_NE(std::string::npos, line.find("CWBJpegDecoder")) << line;
    EXPECT_NE(std::string::npos, line.find("256 x 256")) << line;
    EXPECT_NE(std::string::npos, line.find("Premature end of JPEG file")) << line;
    // More than one warning, told in the one line.
    const size_t at = line.find("warned ");
    ASSERT_NE(std::string::npos, at);
    EXPECT_GT(atoi(line.c_str() + at + 7), 1) << line;
}
