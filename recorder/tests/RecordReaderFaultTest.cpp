// Damaged recordings as the player meets them: it must refuse them with a
// reason, never read outside the file, never loop and never crash.
#include <gtest/gtest.h>

#include <random>

#include "PlayerTestKit.h"
#include "RecordingFixture.h"

namespace {

// A small valid recording: three streams over two chained block chunks and
// one embedded document.
Bytes SampleRecording()
{
    FileBuilder f;
    uint32_t source = 3, video = 4, chatKind = REC_CHAT_USER_JOINED;
    Bytes audio1, audio2, video1, board1, chat1;
    for (uint32_t t = 0; t < 6; ++t)
        FileBuilder::AddRecord(audio1, t * 20, Bytes(10 + t, static_cast<unsigned char>(t)),
                               &source);
    for (uint32_t t = 6; t < 9; ++t)
        FileBuilder::AddRecord(audio2, t * 20, Bytes(4, 0x55), &source);
    FileBuilder::AddRecord(video1, 30, Bytes(40, 0x77), &video);
    FileBuilder::AddRecord(board1, 35, {1, 2, 3, 7});
    FileBuilder::AddRecord(chat1, 0, {'u', 's', 'e', 'r', 0}, &chatKind);
    std::vector<REC_BLOCK_ENTRY> first = {f.AddBlock(REC_STREAM_AUDIO, 0, audio1),
                                          f.AddBlock(REC_STREAM_VIDEO, 30, video1)};
    uint32_t doc = f.Append(Bytes(33, 0x44));
    std::vector<REC_BLOCK_ENTRY> second = {f.AddBlock(REC_STREAM_AUDIO, 120, audio2),
                                           f.AddBlock(REC_STREAM_BOARD, 35, board1),
                                           f.AddBlock(REC_STREAM_CHAT, 0, chat1)};
    uint32_t c1 = f.AddChunk(first);
    uint32_t c2 = f.AddChunk(second);
    PutWord(f.bytes, c1, c2);
    PutWord(f.bytes, 80, c1);
    PutWord(f.bytes, 84, f.AddChunk(std::vector<REC_FILE_ENTRY>{{1, 2, doc, 33, 0}}));
    PutWord(f.bytes, 76, 200);
    return f.bytes;
}

// Plays a whole file through the player at once. The clock jumps over every
// wait, and the replay must end (finished or failed) within the limit, so a
// replay that does not end fails the test instead of hanging it.
PlayOutcome Play(TempFolder& dir, const Bytes& bytes)
{
    const std::string path = dir.File("damaged.Pellrund");
    EXPECT_TRUE(WriteWholeFile(path, bytes));
    PlayOutcome o = PlayThrough(path);
    if (o.started) {
        EXPECT_TRUE(o.ended) << "the replay did not end";
    }
    return o;
}

// Refused: the start fails or the replay ends in an error, with a reason.
bool Refused(const PlayOutcome& o) { return !o.started || o.failed; }

TEST(RecordReaderFaults, SampleRecordingPlaysWhole)
{
    TempFolder dir;
    PlayOutcome o = Play(dir, SampleRecording());
    ASSERT_TRUE(o.started) << o.error;
    EXPECT_TRUE(o.finished) << o.error;
    EXPECT_EQ(12u, o.Records());
    EXPECT_EQ(9u, o.records[REC_STREAM_AUDIO]);
}

// A stopped recording cut anywhere: the player refuses it with a reason, or
// (a cut inside the header's tail that leaves the chains readable) plays
// what the index still locates; it never plays a record it did not find.
TEST(RecordReaderFaults, EveryTruncationIsRefusedOrPlaysWhatIsThere)
{
    TempFolder dir;
    const Bytes whole = SampleRecording();
    for (size_t length = 0; length < whole.size(); ++length) {
        PlayOutcome o = Play(dir, Bytes(whole.begin(), whole.begin() + length));
        // The last chunk sits at the end, so any cut damages the index.
        EXPECT_TRUE(Refused(o)) << length;
        EXPECT_FALSE(o.error.empty()) << length;
        EXPECT_LT(o.Records(), 12u) << length;
    }
}

TEST(RecordReaderFaults, RandomDamageNeverCrashesOrLoops)
{
    TempFolder dir;
    const Bytes whole = SampleRecording();
    std::mt19937 random(20261210);
    size_t refused = 0;
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = whole;
        int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            size_t at = random() % damaged.size();
            switch (random() % 3) {
            case 0:
                damaged[at] = static_cast<unsigned char>(random());
                break;
            case 1:
                damaged[at] ^= static_cast<unsigned char>(1u << (random() % 8));
                break;
            default: // a word set to a value that looks like an offset
                if (at + 4 <= damaged.size())
                    PutWord(damaged, at, static_cast<uint32_t>(random() % (damaged.size() + 64)));
            }
        }
        PlayOutcome o = Play(dir, damaged);
        if (Refused(o)) {
            ++refused;
            EXPECT_FALSE(o.error.empty()) << "round " << round;
        }
    }
    EXPECT_GT(refused, 0u);
}

// A damaged chain fails the start (the document chain) or the replay (the
// block chain) with a reason; an entry that points outside the file ends the
// replay when its block is due.
TEST(RecordReaderFaults, DamagedIndexChainsAreRefused)
{
    TempFolder dir;
    const Bytes whole = SampleRecording();
    const uint32_t c1 = WordAt(whole, 80);
    const uint32_t c2 = WordAt(whole, c1);
    const uint32_t fileChunk = WordAt(whole, 84);
    struct Case
    {
        const char* what;
        uint32_t offset;
        uint32_t value;
        const char* reason;
    } cases[] = {
        {"chunk links to itself", c2, c2, "points back"},
        {"chunk links back to the first", c2, c1, "points back"},
        {"chain starts inside the header", 80, 40, "points back"},
        {"chain starts past the end", 80, static_cast<uint32_t>(whole.size()) + 8,
         "beyond the end"},
        {"chunk holds no entry", c1 + 8, 0, "entries"},
        {"chunk claims 1025 entries", c1 + 8, 1025, "entries"},
        {"chunk runs past the end", c2 + 8, 900, "cut short"},
        {"entry past the end", c1 + 12 + 8, 0x7FFFFFFF, "cannot be loaded"},
        {"block longer than any reader takes", c1 + 12 + 12, 0x200001, "longer than"},
        {"document chain loops", fileChunk, fileChunk, "points back"},
    };
    for (const Case& c : cases) {
        Bytes damaged = whole;
        PutWord(damaged, c.offset, c.value);
        PlayOutcome o = Play(dir, damaged);
        EXPECT_TRUE(Refused(o)) << c.what;
        EXPECT_NE(std::string::npos, o.error.find(c.reason)) << c.what << ": " << o.error;
    }
}

TEST(RecordReaderFaults, DamagedRecordsEndThePlayWithAReason)
{
    struct Case
    {
        const char* what;
        uint32_t kind;
        Bytes block;
        const char* reason;
    };
    Bytes overrun, shortHead;
    FileBuilder::AddRecord(overrun, 0, {1, 2, 3});
    PutWord(overrun, 4, 50);
    FileBuilder::AddRecord(shortHead, 0, {1});
    shortHead.insert(shortHead.end(), {0, 0, 0});
    Case cases[] = {
        {"record longer than its block", REC_STREAM_BOARD, overrun, "runs past"},
        {"block ending inside a head", REC_STREAM_COMMAND, shortHead, "runs past"},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        FileBuilder f;
        PutWord(f.bytes, 76, 100);
        PutWord(f.bytes, 80,
                f.AddChunk(std::vector<REC_BLOCK_ENTRY>{f.AddBlock(c.kind, 0, c.block)}));
        PlayOutcome o = Play(dir, f.bytes);
        ASSERT_TRUE(o.started) << c.what << ": " << o.error;
        EXPECT_TRUE(o.failed) << c.what;
        EXPECT_NE(std::string::npos, o.error.find(c.reason)) << c.what << ": " << o.error;
    }
}

TEST(RecordReaderFaults, ForeignAndShortFilesAreRefused)
{
    TempFolder dir;
    const Bytes whole = SampleRecording();
    Bytes foreign = whole;
    foreign[1] = 'X';
    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "header"},
        {"95 bytes", Bytes(whole.begin(), whole.begin() + 95), "header"},
        {"foreign mark", foreign, "mark"},
    };
    for (const Case& c : cases) {
        PlayOutcome o = Play(dir, c.bytes);
        EXPECT_FALSE(o.started) << c.what;
        EXPECT_NE(std::string::npos, o.error.find(c.reason)) << c.what << ": " << o.error;
    }
    PlayOutcome o = PlayThrough("Z:\\no such folder\\none.Pellrund");
    EXPECT_FALSE(o.started);
    EXPECT_NE(std::string::npos, o.error.find("cannot open")) << o.error;
}

} // namespace
