// The main window's face before its window is attached: every verb is
// named in the log and does nothing, and nothing it answers can crash the
// caller (a window procedure must never see an exception from it).
#include <winsock2.h>

#include <gtest/gtest.h>

#include "CLogCapture.h"
#include "CMeetingWindowFace.h"
#include "ClientLog.h"

#include <cstring>
#include <functional>
#include <string>

namespace {
struct Verb
{
    const char* name;
    std::function<void(IMeetingWindow&)> use;
};

const Verb kVerbs[] = {
    {"SetParticipantCount", [](IMeetingWindow& w) { w.SetParticipantCount(3); }},
    {"SetMeetingModeText", [](IMeetingWindow& w) { w.SetMeetingModeText(2); }},
    {"BuildTitle", [](IMeetingWindow& w) { w.BuildTitle(); }},
    {"ReplaceMeetingState",
     [](IMeetingWindow& w) {
         MEETING_STATE record = {};
         w.ReplaceMeetingState(&record, sizeof record);
     }},
    {"TakeLayoutControl", [](IMeetingWindow& w) { w.TakeLayoutControl(); }},
    {"DropLayoutControl", [](IMeetingWindow& w) { w.DropLayoutControl(); }},
    {"ApplyWindowLayout",
     [](IMeetingWindow& w) {
         WINDOW_LAYOUT layout = {};
         w.ApplyWindowLayout(&layout, sizeof layout);
     }},
    {"EnableArrowBar", [](IMeetingWindow& w) { w.EnableArrowBar(true); }},
    {"ShowMessage", [](IMeetingWindow& w) { w.ShowMessage("hello"); }},
    {"AskQuestion", [](IMeetingWindow& w) { EXPECT_EQ(IDCANCEL, w.AskQuestion("leave?")); }},
    {"PostClose", [](IMeetingWindow& w) { w.PostClose(); }},
    {"Owner", [](IMeetingWindow& w) { EXPECT_EQ(nullptr, w.Owner()); }},
    {"PostCommand", [](IMeetingWindow& w) { w.PostCommand(100); }},
    {"RunCommand", [](IMeetingWindow& w) { w.RunCommand(100); }},
    {"AddSystemNotice", [](IMeetingWindow& w) { w.AddSystemNotice("notice"); }},
    {"Minimise", [](IMeetingWindow& w) { w.Minimise(); }},
    {"MeetingState",
     [](IMeetingWindow& w) {
         MEETING_STATE& state = w.MeetingState();
         MEETING_STATE fresh;
         CMeetingState::Reset(fresh);
         EXPECT_EQ(0, memcmp(&fresh, &state, sizeof fresh));
     }},
    {"IsMeetingLocked", [](IMeetingWindow& w) { EXPECT_FALSE(w.IsMeetingLocked()); }},
    {"GetDisplayMode", [](IMeetingWindow& w) { EXPECT_EQ(0, w.GetDisplayMode()); }},
    {"HasLayoutRight", [](IMeetingWindow& w) { EXPECT_FALSE(w.HasLayoutRight()); }},
    {"GetLayout",
     [](IMeetingWindow& w) {
         EXPECT_EQ(DISPLAY_DATA, w.GetLayout().displayMode);
         EXPECT_EQ(LAYOUT_NO_USER, w.GetLayout().userId);
     }},
    {"SendWindowLayout", [](IMeetingWindow& w) { w.SendWindowLayout(); }},
    {"SetSplitMode", [](IMeetingWindow& w) { w.SetSplitMode(4); }},
    {"ApplyLayoutCode", [](IMeetingWindow& w) { w.ApplyLayoutCode(4); }},
    {"SetChatPaneShown", [](IMeetingWindow& w) { w.SetChatPaneShown(false); }},
    {"ShowDataWindow", [](IMeetingWindow& w) { w.ShowDataWindow(); }},
    {"GetDataPage", [](IMeetingWindow& w) { EXPECT_EQ(-1, w.GetDataPage()); }},
    {"ShowDataPage", [](IMeetingWindow& w) { w.ShowDataPage(1); }},
    {"RepaintDataTabs", [](IMeetingWindow& w) { w.RepaintDataTabs(); }},
    {"EnterFullScreen", [](IMeetingWindow& w) { w.EnterFullScreen(); }},
    {"LeaveFullScreen", [](IMeetingWindow& w) { w.LeaveFullScreen(); }},
    {"GetFullScreenVideoUser",
     [](IMeetingWindow& w) {
         uint32_t user = 77;
         EXPECT_FALSE(w.GetFullScreenVideoUser(&user));
     }},
    {"ShowUserFullScreen", [](IMeetingWindow& w) { w.ShowUserFullScreen(7, true); }},
    {"SetBigVideoUser", [](IMeetingWindow& w) { w.SetBigVideoUser(7); }},
    {"SetFirstVideoUser", [](IMeetingWindow& w) { w.SetFirstVideoUser(7); }},
    {"GetBigVideoWindow", [](IMeetingWindow& w) { EXPECT_EQ(nullptr, w.GetBigVideoWindow()); }},
    {"PreparePopup",
     [](IMeetingWindow& w) { EXPECT_EQ(nullptr, w.PreparePopup(IMeetingWindow::POPUP_SPLIT)); }},
    {"PopupPoint",
     [](IMeetingWindow& w) {
         const POINT at = w.PopupPoint();
         EXPECT_EQ(0, at.x);
         EXPECT_EQ(0, at.y);
     }},
    {"PopupOwner", [](IMeetingWindow& w) { EXPECT_EQ(nullptr, w.PopupOwner()); }},
    {"OpenInWhiteboard", [](IMeetingWindow& w) { w.OpenInWhiteboard("C:\\a.bmp"); }},
};
} // namespace

TEST(MeetingWindowFace, EveryVerbBeforeItsWindowIsNamedInTheLogAndDoesNothing)
{
    CMeetingWindowFace face;
    CLogCapture capture(g_Log, "window_face_before_attach.log");
    for (const Verb& verb : kVerbs) {
        SCOPED_TRACE(verb.name);
        EXPECT_NO_THROW(verb.use(face));
        const std::string line = capture.TakeNew();
        EXPECT_NE(std::string::npos, line.find(std::string("<CMeetingWindowFace> ") + verb.name +
                                               " before the window was attached"))
            << line;
    }
}
