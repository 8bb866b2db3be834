// The play engine against a fake set of windows and a clock the test moves:
// stream order, pacing, seek, pause, stop, the owner's end and error
// messages, and damaged recordings.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <mutex>
#include <cstring>
#include <string>
#include <vector>

#include "CRecordPlayer.h"
#include "CRecorder.h"
#include "PlayerMessages.h"
#include "CBufferedRecordSource.h"
#include "CRecordTailScanner.h"
#include "PlayerTestKit.h"
#include "RecordingFixture.h"
#include "WireWriter.h"

namespace {

std::vector<uint32_t> KindsAfterLastClear(const std::vector<Dispatched>& seen)
{
    std::vector<uint32_t> kinds;
    for (const Dispatched& d : seen) {
        if (d.kind == 0)
            kinds.clear();
        else
            kinds.push_back(d.kind);
    }
    return kinds;
}

} // namespace

TEST(PlayerEngine, RecordingWithoutBlocksFinishesAtOnce)
{
    TempFolder dir;
    Recording rec(5000);
    std::string path = rec.Save(dir);
    Engine e(true);
    ASSERT_EQ(1, e.player.StartPlay(e.owner.hwnd, path.c_str()));
    EXPECT_EQ(1, e.sink.built.load());
    ASSERT_TRUE(e.owner.PumpUntil([&] { return e.owner.finished > 0; }));
    EXPECT_EQ(0, e.owner.errors);
    EXPECT_EQ(1, e.sink.clears.load()); // the first pass seeks to 0
    EXPECT_EQ(1u, e.sink.Count());
    e.player.StopPlay();
    EXPECT_EQ(1, e.sink.destroyed.load());
}

TEST(PlayerEngine, StreamsMergeByTimeLowerKindFirstAndEachRecordWaitsForItsTime)
{
    TempFolder dir;
    Recording rec(400);
    rec.Block(REC_STREAM_CHAT, {{0, Text("hello")}, {300, Text("late")}}, REC_CHAT_LINE);
    rec.Block(REC_STREAM_VIDEO, {{100, Bytes(6, 2)}, {200, Bytes(6, 2)}});
    rec.Block(REC_STREAM_AUDIO, {{100, Bytes(3, 1)}, {250, Bytes(3, 1)}});
    rec.Block(REC_STREAM_COMMAND, {{100, Bytes{16, 4}}});
    rec.Block(REC_STREAM_BOARD, {{0, Bytes{5, 0, 0, 100, 0}}, {400, Bytes{7}}});
    std::string path = rec.Save(dir);
    Engine e(true);
    uint32_t start = e.clock.Now();
    ASSERT_EQ(1, e.player.StartPlay(e.owner.hwnd, path.c_str()));
    ASSERT_TRUE(e.owner.PumpUntil([&] { return e.owner.finished > 0; }));
    EXPECT_EQ(0, e.owner.errors);
    std::vector<Dispatched> seen = e.sink.Seen();
    const std::vector<std::pair<uint32_t, uint32_t>> want = {
        {0, 0},   {3, 0},   {5, 0},   {1, 100}, {2, 100},
        {4, 100}, {2, 200}, {1, 250}, {5, 300}, {3, 400},
    };
    ASSERT_EQ(want.size(), seen.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(want[i].first, seen[i].kind) << i;
        // Handed over exactly when due, never before.
        EXPECT_EQ(want[i].second, seen[i].at - start) << i;
    }
    // Records reach the handlers whole, prefix word first.
    ASSERT_EQ(4u + 6u, seen[2].bytes.size());
    EXPECT_EQ(0u, WordAt(seen[2].bytes, 0));
    EXPECT_STREQ("hello", reinterpret_cast<const char*>(seen[2].bytes.data() + 4));
    e.player.StopPlay();
}

TEST(PlayerEngine, BlocksStartingInTheSameMillisecondAreAllPlayedAndFoundBySeek)
{
    TempFolder dir;
    Recording rec(1000);
    rec.Block(REC_STREAM_AUDIO, {{10, Bytes(2, 1)}, {10, Bytes(2, 2)}});
    rec.Block(REC_STREAM_AUDIO, {{10, Bytes(2, 3)}, {20, Bytes(2, 4)}});
    rec.Block(REC_STREAM_AUDIO, {{30, Bytes(2, 5)}});
    std::string path = rec.Save(dir);
    for (uint32_t seekTo : {0u, 10u, 15u}) {
        Engine e(true);
        ASSERT_EQ(1, e.player.StartPlay(e.owner.hwnd, path.c_str()));
        if (seekTo)
            e.player.SetCurTime(seekTo);
        ASSERT_TRUE(e.owner.PumpUntil([&] { return e.owner.finished > 0; }));
        std::vector<unsigned char> firsts;
        for (const Dispatched& d : e.sink.Seen())
            if (d.kind == 0)
                firsts.clear();
            else
                firsts.push_back(d.bytes[4]);
        const std::vector<unsigned char> want = seekTo <= 10
                                                    ? std::vector<unsigned char>{1, 2, 3, 4, 5}
                                                    : std::vector<unsigned char>{4, 5};
        EXPECT_EQ(want, firsts) << "seek to " << seekTo;
    }
}

TEST(PlayerEngine, SeekReplaysBoardCommandsAndChatFromTheStartAndJumpsAudioAndVideo)
{
    TempFolder dir;
    Recording rec(10000);
    std::vector<std::pair<uint32_t, Bytes>> audio, video;
    for (uint32_t t = 0; t <= 10000; t += 100)
        audio.push_back({t, Bytes(4, 1)});
    for (uint32_t t = 50; t <= 10000; t += 500)
        video.push_back({t, Bytes(8, 2)});
    rec.Block(REC_STREAM_AUDIO, audio);
    rec.Block(REC_STREAM_VIDEO, video);
    rec.Block(
        REC_STREAM_BOARD,
        {{20, Bytes{4, 1, 0, 0, 0}}, {5000, Bytes{4, 2, 0, 0, 0}}, {9000, Bytes{4, 3, 0, 0, 0}}});
    rec.Block(REC_STREAM_COMMAND, {{10, Bytes{17, 1}}, {6000, Bytes{18, 0}}});
    rec.Block(REC_STREAM_CHAT, {{3000, Text("earlier")}, {8000, Text("later")}}, REC_CHAT_LINE);
    std::string path = rec.Save(dir);

    Engine e(false);
    ASSERT_EQ(1, e.player.StartPlay(e.owner.hwnd, path.c_str()));
    // Time stands still at the start: the records of 0 ms come, then the
    // thread waits for the clock.
    ASSERT_TRUE(e.owner.PumpUntil([&] { return e.sink.Count() >= 2; }));
    e.owner.PumpFor(100);
    EXPECT_EQ(2u, e.sink.Count()); // the clear and the audio record of 0 ms

    // The seek cuts the wait short without the clock moving.
    ASSERT_EQ(1, e.player.SetCurTime(6500));
    EXPECT_EQ(6500u, e.player.GetCurTime());
    // Well within the test clock's own fallback of 5 s.
    ASSERT_TRUE(
        e.owner.PumpUntil([&] { return e.sink.clears.load() == 2 && e.sink.Count() >= 9; }, 2000));
    e.owner.PumpFor(100);
    std::vector<Dispatched> seen = e.sink.Seen();
    std::vector<uint32_t> kinds = KindsAfterLastClear(seen);
    // Command 10, board 20, chat 3000, board 5000, command 6000 at once, then
    // audio from 6500 on.
    const std::vector<uint32_t> want = {4, 3, 5, 3, 4, 1};
    ASSERT_EQ(want, kinds);
    EXPECT_EQ(4u, seen.back().bytes.size() - 4);

    e.clock.Advance(50); // 6550: the next video frame
    ASSERT_TRUE(e.owner.PumpUntil([&] { return e.sink.Count() >= 10; }));
    EXPECT_EQ(2u, e.sink.Seen().back().kind);
    EXPECT_EQ(1, e.player.SetCurTime(10000));
    EXPECT_EQ(0, e.player.SetCurTime(10001));
    e.player.StopPlay();
    EXPECT_EQ(0, e.owner.errors);
}

TEST(PlayerEngine, PauseHoldsThePositionAndASeekWhilePausedWaitsForResume)
{
    TempFolder dir;
    Recording rec(5000);
    rec.Block(REC_STREAM_AUDIO, {{0, Bytes(2, 1)}, {1000, Bytes(2, 1)}, {4000, Bytes(2, 1)}});
    rec.Block(REC_STREAM_CHAT, {{0, Text("a")}}, REC_CHAT_LINE);
    std::string path = rec.Save(dir);
    Engine e(false);
    ASSERT_EQ(1, e.player.StartPlay(e.owner.hwnd, path.c_str()));
    ASSERT_TRUE(e.owner.PumpUntil([&] { return e.sink.Count() >= 3; }));
    e.clock.Advance(500);
    e.owner.PumpFor(50);
    EXPECT_EQ(500u, e.player.GetCurTime());
    EXPECT_EQ(1, e.player.PausePlay());
    EXPECT_EQ(1, e.player.PausePlay()); // already paused
    e.clock.Advance(2000);
    e.owner.PumpFor(100);
    EXPECT_EQ(500u, e.player.GetCurTime());
    EXPECT_EQ(3u, e.sink.Count()); // nothing played while paused

    ASSERT_EQ(1, e.player.SetCurTime(3000));
    e.owner.PumpFor(100);
    EXPECT_EQ(3000u, e.player.GetCurTime());
    EXPECT_EQ(1, e.sink.clears.load()); // served only on resume
    EXPECT_EQ(1, e.player.ResumePlay());
    ASSERT_TRUE(
        e.owner.PumpUntil([&] { return e.sink.clears.load() == 2 && e.sink.Count() >= 5; }));
    EXPECT_EQ((std::vector<uint32_t>{5}), KindsAfterLastClear(e.sink.Seen()));
    e.clock.Advance(1000); // 4000
    ASSERT_TRUE(e.owner.PumpUntil([&] { return e.sink.Count() >= 6; }));
    ASSERT_TRUE(e.owner.PumpUntil([&] { return e.owner.finished == 1; }));
    EXPECT_EQ(0, e.owner.errors);
}

TEST(PlayerEngine, StopWhilePausedOrWaitingEndsTheThreadAndPostsNothing)
{
    TempFolder dir;
    Recording rec(3600000);
    rec.Block(REC_STREAM_AUDIO, {{0, Bytes(2, 1)}, {3600000, Bytes(2, 1)}});
    std::string path = rec.Save(dir);
    for (bool paused : {true, false}) {
        Engine e(false);
        ASSERT_EQ(1, e.player.StartPlay(e.owner.hwnd, path.c_str()));
        ASSERT_TRUE(e.owner.PumpUntil([&] { return e.sink.Count() >= 2; }));
        if (paused)
            e.player.PausePlay();
        EXPECT_TRUE(e.player.IsRunning());
        e.player.StopPlay();
        EXPECT_FALSE(e.player.IsRunning());
        EXPECT_EQ(0u, e.player.GetCurTime());
        e.owner.PumpFor(100);
        EXPECT_EQ(0, e.owner.errors + e.owner.finished) << paused;
        EXPECT_EQ(1, e.sink.destroyed.load());
    }
}

TEST(PlayerEngine, FilesThatAreNoRecordingAreRefusedAtTheStart)
{
    TempFolder dir;
    Recording good(100);
    Bytes base = good.file.bytes;
    struct Case
    {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    Bytes foreign = base;
    foreign[0] = 'W';
    Bytes newer = base;
    PutWord(newer, 4, REC_FILE_VERSION + 1);
    Bytes cut(base.begin(), base.begin() + 95);
    Bytes badDocs = base;
    PutWord(badDocs, REC_FILE_CHAIN_OFFSET, static_cast<uint32_t>(base.size()) + 100);
    const Case cases[] = {
        {"foreign", foreign, "recording mark"},
        {"newer", newer, "newer"},
        {"cut", cut, "header"},
        {"docs", badDocs, "document index"},
    };
    for (const Case& c : cases) {
        std::string path = dir.File(c.name);
        ASSERT_TRUE(WriteWholeFile(path, c.bytes));
        Engine e(true);
        EXPECT_EQ(0, e.player.StartPlay(e.owner.hwnd, path.c_str())) << c.name;
        EXPECT_NE(std::string::npos, e.player.GetLastError().find(c.error))
            << c.name << ": " << e.player.GetLastError();
        EXPECT_EQ(0, e.sink.built.load()) << c.name;
        EXPECT_EQ(0u, CRecordPlayer::GetFileTotalTime(path.c_str()) * (c.name[0] != 'd'));
    }
    Engine e(true);
    EXPECT_EQ(0, e.player.StartPlay(e.owner.hwnd, dir.File("missing").c_str()));
    EXPECT_EQ(0u, CRecordPlayer::GetFileTotalTime(dir.File("missing").c_str()));
}

TEST(PlayerEngine, DamageFoundWhilePlayingIsPostedAsAnError)
{
    TempFolder dir;
    struct Case
    {
        const char* name;
        std::function<void(Recording&)> build;
        size_t playedBefore; // records handed over before the error
    };
    const Case cases[] = {
        {"block chain beyond the end",
         [](Recording& r) { PutWord(r.file.bytes, REC_BLOCK_CHAIN_OFFSET, 100000); }, 0},
        {"second block beyond the end",
         [](Recording& r) {
             r.Block(REC_STREAM_CHAT, {{0, Text("one")}}, 0);
             r.entries.push_back(REC_BLOCK_ENTRY{REC_STREAM_CHAT, 10, 200, 0x10000, 0});
         },
         1},
        {"record runs past its block",
         [](Recording& r) {
             Bytes block;
             FileBuilder::AddRecord(block, 0, Bytes{16, 1});
             FileBuilder::AddRecord(block, 1, Bytes{16, 1});
             block.resize(block.size() - 1);
             r.entries.push_back(r.file.AddBlock(REC_STREAM_COMMAND, 0, block));
         },
         1},
        {"oversized block",
         [](Recording& r) {
             r.entries.push_back(REC_BLOCK_ENTRY{REC_STREAM_VIDEO, 0, 200, REC_MAX_BLOCK + 1, 0});
         },
         0},
        {"handler refuses",
         [](Recording& r) {
             r.Block(REC_STREAM_BOARD, {{0, Bytes{7}}, {1, Bytes{9}}});
         },
         1},
    };
    for (const Case& c : cases) {
        Recording rec(100);
        c.build(rec);
        std::string path = rec.Save(dir, "damaged.Pellrund");
        Engine e(true);
        if (std::string(c.name) == "handler refuses")
            e.sink.refuseKind = REC_STREAM_BOARD;
        ASSERT_EQ(1, e.player.StartPlay(e.owner.hwnd, path.c_str())) << c.name;
        EXPECT_TRUE(e.owner.PumpUntil([&] { return e.owner.errors > 0; })) << c.name;
        EXPECT_EQ(0, e.owner.finished) << c.name;
        size_t played = 0;
        for (const Dispatched& d : e.sink.Seen())
            played += d.kind != 0;
        EXPECT_EQ(c.playedBefore, played) << c.name;
        EXPECT_FALSE(e.player.GetLastError().empty()) << c.name;
        e.player.StopPlay();
    }
}

TEST(PlayerEngine, ConversionInstallsTheTapUntilStoppedAndKeepsItsLayout)
{
    TempFolder dir;
    Recording rec(100);
    rec.Block(REC_STREAM_AUDIO, {{0, Bytes(2, 1)}});
    std::string path = rec.Save(dir);
    Engine e(true);
    ASSERT_EQ(1, e.player.StartConvert(e.owner.hwnd, path.c_str()));
    EXPECT_TRUE(e.sink.tap.load());
    EXPECT_EQ(352, e.sink.layout.right);
    EXPECT_EQ(288, e.sink.layout.bottom);
    EXPECT_EQ(1, e.player.SetWindowRect(0, 0, 10, 10));
    EXPECT_EQ(352, e.sink.layout.right);
    ASSERT_TRUE(e.owner.PumpUntil([&] { return e.owner.finished > 0; }));
    e.player.StopConvert();
    EXPECT_FALSE(e.sink.tap.load());
    EXPECT_FALSE(e.player.IsConverting());
    EXPECT_EQ(0, e.sink.destroyed.load());
}

TEST(PlayerEngine, ARecordingMadeByTheRecorderPlaysBackInOrder)
{
    TempFolder dir;
    const std::string path = dir.File("made.Pellrund");
    CRecorder recorder;
    ASSERT_EQ(1, recorder.StartRecord(path.c_str(), ""));
    const unsigned char packet[4] = {1, 2, 3, 4};
    ASSERT_EQ(1, recorder.AddVideo(9));
    ASSERT_EQ(1, recorder.WriteChatData("alice", REC_CHAT_USER_JOINED));
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(1, recorder.WriteAudioData(packet, 4, 5));
        ASSERT_EQ(1, recorder.WriteVideoData(packet, 4, 9));
    }
    ASSERT_EQ(1, recorder.WriteBoardData(packet, 4));
    ASSERT_EQ(1, recorder.WriteChatData("bye", REC_CHAT_LINE));
    Sleep(20);
    ASSERT_EQ(1, recorder.StopRecord());
    uint32_t total = CRecordPlayer::GetFileTotalTime(path.c_str());
    EXPECT_GE(total, 20u);

    Engine e(true);
    ASSERT_EQ(1, e.player.StartPlay(e.owner.hwnd, path.c_str()));
    EXPECT_EQ(total, e.player.GetTotalTime());
    EXPECT_EQ(path, e.player.GetMeetingName());
    EXPECT_EQ(16u, e.player.GetMeetingDate().size());
    ASSERT_TRUE(e.owner.PumpUntil([&] { return e.owner.finished > 0; }));
    EXPECT_EQ(0, e.owner.errors) << e.player.GetLastError();
    int counts[6] = {};
    for (const Dispatched& d : e.sink.Seen())
        ++counts[d.kind];
    EXPECT_EQ(30, counts[1]);
    EXPECT_EQ(30, counts[2]);
    EXPECT_EQ(1, counts[3]);
    EXPECT_EQ(1, counts[4]);
    EXPECT_EQ(2, counts[5]);
}

// A chunk of the block chain holds up to 1024 entries: a recording of 1024
// blocks indexed in one full chunk plays every block.
TEST(PlayerEngine, AFullChunkOf1024BlocksPlaysEveryBlock)
{
    TempFolder dir;
    Recording rec(5000);
    for (uint32_t i = 0; i < 1024; ++i)
        rec.Block(REC_STREAM_BOARD, {{i * 4, Bytes{5, 100, 0, 100, 0}}});
    const std::string path = rec.Save(dir);
    ASSERT_EQ(1024u, WordAt(rec.file.bytes, WordAt(rec.file.bytes, REC_BLOCK_CHAIN_OFFSET) + 8));
    PlayOutcome o = PlayThrough(path, 60000);
    ASSERT_TRUE(o.started) << o.error;
    EXPECT_TRUE(o.finished) << o.error;
    EXPECT_EQ(1024u, o.records[REC_STREAM_BOARD]);
}

// A recording that was never stopped (total time 0): the blocks its chain
// locates play, the blocks written after the last linked index entry are
// found by their records (an index chunk never linked is stepped over, the
// record being written when it was cut off is left), the total time is the
// last record's, and the windows are told that the recording was recovered.
TEST(PlayerEngine, ARecordingCutOffPlaysWhatItsIndexAndItsTailHold)
{
    TempFolder dir;
    Recording rec(0);
    uint32_t source = 3, video = 4, line = REC_CHAT_LINE;
    rec.Block(REC_STREAM_AUDIO, {{0, Bytes(30, 1)}, {20, Bytes(30, 2)}}, source);
    PutWord(rec.file.bytes, REC_BLOCK_CHAIN_OFFSET, rec.file.AddChunk(rec.entries));
    rec.entries.clear();
    // The tail nothing links: a video block of large frames, a chat block, a
    // chunk appended but never linked, a layout block, a whiteboard block,
    // then half a record.
    Bytes tail;
    FileBuilder::AddRecord(tail, 30, Bytes(6000, 0x77), &video);
    FileBuilder::AddRecord(tail, 70, Bytes(5000, 0x78), &video);
    rec.file.AddBlock(REC_STREAM_VIDEO, 30, tail);
    Bytes chat;
    FileBuilder::AddRecord(chat, 25, Text("hello"), &line);
    FileBuilder::AddRecord(chat, 90, Text("again"), &line);
    REC_BLOCK_ENTRY chatEntry = rec.file.AddBlock(REC_STREAM_CHAT, 25, chat);
    rec.file.AddChunk(std::vector<REC_BLOCK_ENTRY>{chatEntry});
    Bytes layout;
    FileBuilder::AddRecord(layout, 40, Bytes{REC_LAYOUT_ADD_VIDEO, 4, 0, 0, 0});
    rec.file.AddBlock(REC_STREAM_COMMAND, 40, layout);
    Bytes board;
    FileBuilder::AddRecord(board, 50, Bytes{6, 9, 0, 0, 0, 1});
    rec.file.AddBlock(REC_STREAM_BOARD, 50, board);
    Bytes partial;
    FileBuilder::AddRecord(partial, 120, Bytes(40, 5), &source);
    partial.resize(partial.size() - 10);
    rec.file.Append(partial);
    const std::string path = dir.File("cut.Pellrund");
    ASSERT_TRUE(WriteWholeFile(path, rec.file.bytes));

    EXPECT_EQ(0u, CRecordPlayer::GetFileTotalTime(path.c_str()));
    PlayOutcome o = PlayThrough(path);
    ASSERT_TRUE(o.started) << o.error;
    EXPECT_TRUE(o.finished) << o.error;
    EXPECT_EQ(90u, o.total);
    EXPECT_EQ(2u, o.records[REC_STREAM_AUDIO]);
    EXPECT_EQ(2u, o.records[REC_STREAM_VIDEO]);
    EXPECT_EQ(1u, o.records[REC_STREAM_BOARD]);
    EXPECT_EQ(1u, o.records[REC_STREAM_COMMAND]);
    EXPECT_EQ(2u, o.records[REC_STREAM_CHAT]);
    ASSERT_EQ(4u, o.recovered.size());
    EXPECT_EQ(REC_STREAM_VIDEO, o.recovered[0].kind);
    EXPECT_EQ(REC_STREAM_CHAT, o.recovered[1].kind);
    EXPECT_EQ(REC_STREAM_COMMAND, o.recovered[2].kind);
    EXPECT_EQ(REC_STREAM_BOARD, o.recovered[3].kind);
    ASSERT_EQ(1u, o.notices.size());
    EXPECT_NE(std::string::npos, o.notices[0].find("4")) << o.notices[0];

    // A stopped recording says nothing of the kind.
    Recording stopped(100);
    stopped.Block(REC_STREAM_AUDIO, {{0, Bytes(30, 1)}}, source);
    PlayOutcome closed = PlayThrough(stopped.Save(dir, "stopped.Pellrund"));
    EXPECT_TRUE(closed.finished) << closed.error;
    EXPECT_TRUE(closed.notices.empty());
    EXPECT_TRUE(closed.recovered.empty());
}

namespace {

// A recording's bytes in memory, counting the reads made of them.
class CountingSource : public IRecordSource
{
public:
    explicit CountingSource(const Bytes& bytes) : m_bytes(bytes) {}
    uint64_t Size() const override { return m_bytes.size(); }
    bool ReadAt(uint64_t offset, void* data, uint32_t length) override
    {
        ++reads;
        if (offset > m_bytes.size() || length > m_bytes.size() - offset)
            return false;
        memcpy(data, m_bytes.data() + offset, length);
        return true;
    }
    uint64_t reads = 0;

private:
    const Bytes& m_bytes;
};

// A recording never stopped, all of it after its (empty) index: count chat
// lines of the given text each (a few bytes, as a long meeting's chat leaves
// them).
Recording NeverStoppedChat(uint32_t count, size_t* tailBytes, const std::string& text = "hi")
{
    Recording rec(0);
    const size_t start = rec.file.bytes.size();
    uint32_t line = REC_CHAT_LINE;
    Bytes tail;
    for (uint32_t i = 0; i < count; ++i)
        FileBuilder::AddRecord(tail, i, Text(text.c_str()), &line);
    rec.file.Append(tail);
    *tailBytes = rec.file.bytes.size() - start;
    return rec;
}

} // namespace

// The search through a never-stopped recording reads the file a window at a
// time, not record by record, tells how far it got as it goes, and stops
// when told to.
TEST(PlayerEngine, TheTailSearchReadsAWindowAtATimeAndCanBeStopped)
{
    size_t tailBytes = 0;
    Recording rec = NeverStoppedChat(250000, &tailBytes);
    ASSERT_GT(tailBytes, 3u * CBufferedRecordSource::DEFAULT_WINDOW);
    CountingSource source(rec.file.bytes);
    std::vector<REC_BLOCK_ENTRY> blocks;
    std::vector<std::pair<uint64_t, uint64_t>> told;
    ASSERT_TRUE(CRecordTailScanner::Scan(source, 0, blocks, [&](uint64_t done, uint64_t total) {
        told.emplace_back(done, total);
        return true;
    }));
    // A handful of reads of the file (a record head, a chunk head and a body
    // each made up to three once), every record found.
    EXPECT_LE(source.reads, tailBytes / CBufferedRecordSource::DEFAULT_WINDOW + 4);
    uint64_t found = 0;
    for (const REC_BLOCK_ENTRY& b : blocks) {
        EXPECT_EQ(REC_STREAM_CHAT, b.kind);
        found += b.length;
    }
    EXPECT_EQ(tailBytes, found);
    // How far it got: from the start to the whole, never back.
    ASSERT_GE(told.size(), 3u);
    EXPECT_EQ(told.back().first, told.back().second);
    for (size_t i = 1; i < told.size(); ++i)
        EXPECT_GE(told[i].first, told[i - 1].first);

    // Told to stop at its second window: it stops there, keeping what it found.
    std::vector<REC_BLOCK_ENTRY> part;
    int calls = 0;
    EXPECT_FALSE(
        CRecordTailScanner::Scan(source, 0, part, [&](uint64_t, uint64_t) { return ++calls < 2; }));
    EXPECT_EQ(2, calls);
    uint64_t partBytes = 0;
    for (const REC_BLOCK_ENTRY& b : part)
        partBytes += b.length;
    EXPECT_LT(partBytes, found);
}

// A never-stopped recording of many small records starts at once: the
// search for its records runs on the play thread while the caller's thread
// is free, the windows are shown how far it got, and then everything plays.
TEST(PlayerEngine, ANeverStoppedRecordingIsSearchedOnThePlayThreadWithProgress)
{
    TempFolder dir;
    size_t tailBytes = 0;
    // Lines long enough that the search reads several windows, few enough
    // that the replay of every one is soon over.
    const uint32_t count = 6000;
    Recording rec = NeverStoppedChat(count, &tailBytes, std::string(700, 'x'));
    ASSERT_GT(tailBytes, 3u * CBufferedRecordSource::DEFAULT_WINDOW);
    const std::string path = dir.File("long.Pellrund");
    ASSERT_TRUE(WriteWholeFile(path, rec.file.bytes));

    Engine e(true);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    e.sink.holdScan = release;
    ASSERT_EQ(1, e.player.StartPlay(e.owner.hwnd, path.c_str())) << e.player.GetLastError();
    // The start returned with the search held at its beginning: the caller's
    // thread was never the one searching.
    EXPECT_TRUE(e.owner.PumpUntil([&] { return e.sink.held.load(); }));
    EXPECT_EQ(0u, e.player.GetTotalTime()) << "the end is not known before the search";
    SetEvent(release);
    // Six seconds of meeting: a loaded emulated machine has taken over a
    // minute to replay them.
    EXPECT_TRUE(e.owner.PumpUntil([&] { return e.owner.finished + e.owner.errors > 0; }, 300000));
    e.player.StopPlay();
    EXPECT_FALSE(e.sink.heldTooLong.load());
    EXPECT_EQ(1, e.owner.finished) << e.player.GetLastError();
    EXPECT_EQ(count - 1, e.player.GetTotalTime());
    size_t chat = 0;
    for (const Dispatched& d : e.sink.Seen())
        chat += d.kind == REC_STREAM_CHAT;
    EXPECT_EQ(count, chat);
    const std::vector<uint32_t> progress = e.sink.Progress();
    ASSERT_GE(progress.size(), 4u) << "the windows were told only the start and the end";
    EXPECT_EQ(0u, progress.front());
    EXPECT_EQ(100u, progress.back());
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i], progress[i - 1]);
    for (DWORD thread : e.sink.ProgressThreads())
        EXPECT_NE(GetCurrentThreadId(), thread);
    ASSERT_EQ(1u, e.sink.Notices().size());

    CloseHandle(release);
}
