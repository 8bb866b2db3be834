// The client's one binding of the recorder library, against the real
// library built beside the tests: every call lands in the file with its
// arguments where the recording format puts them, read back with the
// player's own reader.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <string>
#include <vector>

#include "CBlockLoader.h"
#include "CMediaBinder.h"
#include "CPlayStreamReader.h"
#include "CRecordFileHeader.h"
#include "CRecordFileSource.h"
#include "CRecordIndexTable.h"
#include "CRecorderCalls.h"
#include "RecordFormat.h"

namespace {

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string text = path;
    return text.substr(0, text.rfind('\\') + 1);
}

struct Item
{
    uint32_t time;
    std::vector<unsigned char> body;
    uint32_t Word(size_t at) const
    {
        return body[at] | (body[at + 1] << 8) | (body[at + 2] << 16) |
               (static_cast<uint32_t>(body[at + 3]) << 24);
    }
};

std::vector<Item> Stream(const std::string& path, const CRecordIndexTable& blocks, uint32_t kind)
{
    std::vector<Item> items;
    CBlockLoader loader;
    if (!loader.Open(path.c_str()))
        return items;
    CPlayStreamReader reader(kind, loader, RecStreamCapacity(kind), blocks);
    if (reader.Seek(0)) {
        for (uint32_t t; (t = reader.Peek()) != CPlayStreamReader::NO_RECORD;) {
            const unsigned char* body = nullptr;
            uint32_t length = 0;
            if (!reader.Take(&body, &length))
                break;
            items.push_back(Item{t, {body, body + length}});
        }
    }
    loader.Stop();
    return items;
}

TEST(RecorderCalls, EveryCallReachesTheRecordingWithItsArguments)
{
    HMODULE caskel = LoadLibraryA((ProgramFolder() + "Caskel.dll").c_str());
    ASSERT_NE(nullptr, caskel);
    MEDIA_FUNCTIONS table = {};
    for (int i = 0; i < MEDIA_FUNCTION_COUNT; ++i)
        if (CMediaBinder::GetLibraryOf(i) == MEDIA_CASKEL)
            table.entries[i] = GetProcAddress(caskel, CMediaBinder::GetExportName(i));
    CRecorderCalls recorder(table);

    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string base = std::string(temp) + "calls_" + std::to_string(GetCurrentProcessId());
    const std::string path = base + ".Pellrund", document = base + ".bmp";
    const std::vector<unsigned char> picture(5000, 0x42);
    FILE* f = fopen(document.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(picture.data(), 1, picture.size(), f);
    fclose(f);

    ASSERT_TRUE(recorder.StartRecord(path.c_str())) << recorder.GetErrorMsg();
    const std::vector<unsigned char> packet(61, 0x11), frame(900, 0x22);
    const unsigned char run[] = {6, 9, 0, 0, 0, 1};
    recorder.WriteAudioData(packet.data(), static_cast<int>(packet.size()), 7);
    recorder.WriteVideoData(frame.data(), static_cast<int>(frame.size()), 8);
    recorder.WriteBoardData(run, sizeof run);
    recorder.WriteFile(document.c_str(), 9, 2);
    recorder.WriteChatData("a line\r\n", 0);
    recorder.AddVideo(8);
    recorder.FullVideo(8, 1);
    recorder.AddAudio(7);
    recorder.SplitVideoWnd(4);
    recorder.StopRecord();

    CRecordFileSource file;
    ASSERT_TRUE(file.Open(path.c_str()));
    CRecordFileHeader header;
    std::string error;
    ASSERT_TRUE(header.Read(file, &error)) << error;
    CRecordIndexTable blocks, documents;
    ASSERT_TRUE(blocks.Load(file, REC_BLOCK_CHAIN_OFFSET)) << blocks.Error();
    ASSERT_TRUE(documents.Load(file, REC_FILE_CHAIN_OFFSET)) << documents.Error();

    std::vector<Item> audio = Stream(path, blocks, REC_STREAM_AUDIO);
    ASSERT_EQ(1u, audio.size());
    EXPECT_EQ(7u, audio[0].Word(0)) << "the source id goes before the packet";
    EXPECT_EQ(4 + packet.size(), audio[0].body.size());
    std::vector<Item> video = Stream(path, blocks, REC_STREAM_VIDEO);
    ASSERT_EQ(1u, video.size());
    EXPECT_EQ(8u, video[0].Word(0));
    EXPECT_EQ(4 + frame.size(), video[0].body.size());
    std::vector<Item> board = Stream(path, blocks, REC_STREAM_BOARD);
    ASSERT_EQ(1u, board.size());
    EXPECT_EQ(std::vector<unsigned char>(run, run + sizeof run), board[0].body);
    std::vector<Item> chat = Stream(path, blocks, REC_STREAM_CHAT);
    ASSERT_EQ(1u, chat.size());
    EXPECT_EQ(0u, chat[0].Word(0));
    std::vector<Item> layout = Stream(path, blocks, REC_STREAM_COMMAND);
    ASSERT_EQ(4u, layout.size());
    EXPECT_EQ((std::vector<unsigned char>{REC_LAYOUT_ADD_VIDEO, 8, 0, 0, 0}), layout[0].body);
    EXPECT_EQ((std::vector<unsigned char>{REC_LAYOUT_FULL_VIDEO, 8, 0, 0, 0, 1}), layout[1].body);
    EXPECT_EQ((std::vector<unsigned char>{REC_LAYOUT_ADD_AUDIO, 7, 0, 0, 0}), layout[2].body);
    EXPECT_EQ((std::vector<unsigned char>{REC_LAYOUT_SPLIT_MODE, 4}), layout[3].body);
    const REC_FILE_ENTRY* doc = documents.FindDocument(9, 2);
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(picture.size(), doc->length);

    // Nothing is written once stopped, and a refused start says so.
    recorder.WriteChatData("late", 0);
    EXPECT_FALSE(recorder.StartRecord("Z:\\no such folder\\x.Pellrund"));
    DeleteFileA(path.c_str());
    DeleteFileA(document.c_str());
    FreeLibrary(caskel);
}

} // namespace
