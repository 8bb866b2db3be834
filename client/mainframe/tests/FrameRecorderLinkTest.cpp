#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "CFrameRecorder.h"
#include "CFrameRecorderLink.h"
#include "MediaFunctionList.h"

namespace {

std::string g_calls;

void Note(const std::string& call) { g_calls += call + ";"; }
int __cdecl Chat(const char* text, uint32_t kind)
{
    Note(std::string("Chat(") + text + "," + std::to_string(kind) + ")");
    return 1;
}
int __cdecl Board(const void*, uint32_t n)
{
    Note("Board(" + std::to_string(n) + ")");
    return 1;
}
int __cdecl AddAudio(uint32_t id)
{
    Note("AddAudio(" + std::to_string(id) + ")");
    return 1;
}

template <class F>
void Bind(int index, F f)
{
    g_MediaFunctions.entries[index] = reinterpret_cast<FARPROC>(f);
}

} // namespace

// The recorder the dispatcher and the panes write to: the recorder library's
// bound functions while the window records, an entry that is not bound left
// out.
TEST(FrameRecorderLinkTest, ForwardsToTheBoundFunctionsWhileRecordingAndSkipsMissingOnes)
{
    g_MediaFunctions = MEDIA_FUNCTIONS();
    g_calls.clear();
    CFrameRecorder library;
    volatile uint32_t recording = 1;
    CFrameRecorderLink recorder(&library, &recording);
    recorder.AddAudio(3);
    recorder.WriteChatData("bob", 1);
    EXPECT_EQ(g_calls, "");

    Bind(MF_RV_WriteChatData, Chat);
    Bind(MF_RV_WriteBoardData, Board);
    Bind(MF_RV_AddAudio, AddAudio);
    recording = 0;
    EXPECT_FALSE(recorder.IsRecording());
    recorder.WriteChatData("before", 1);
    recorder.AddAudio(4);
    recording = 1;
    EXPECT_TRUE(recorder.IsRecording());
    recorder.WriteChatData("bob", 1);
    recorder.WriteBoardData("abc", 3);
    recorder.AddAudio(5);
    recorder.DelAudio(5); // not bound
    EXPECT_EQ(g_calls, "Chat(bob,1);Board(3);AddAudio(5);");
    g_MediaFunctions = MEDIA_FUNCTIONS();
}
