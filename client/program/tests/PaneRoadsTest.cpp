// The program's panes before the main window made any of them: each road
// that reaches a missing pane leaves its work out with a log line naming
// the pane, never quietly.
#include <winsock2.h>

#include <gtest/gtest.h>

#include "CLogCapture.h"
#include "CMainFrame.h"
#include "CMainFrameCommands.h"
#include "CProgramPanes.h"
#include "CVideoHost.h"
#include "ClientLog.h"
#include "IPaneHost.h"
#include "PaneContext.h"
#include "ProgramComposition.h"

#include <functional>
#include <string>

namespace {

struct MissingPaneRoad
{
    const char* name;
    std::function<void(CProgramPanes&)> call;
    const char* line; // what the log line says
};

} // namespace

TEST(PaneRoads, EachRoadToAMissingPaneNamesItInTheLog)
{
    CProgramPanes* panes = nullptr;
    // The window is never created, so no pane is made.
    CMainFrame* frame = ComposeProgramWindow(
        [](const MAINFRAME_SERVICES& s) { return new CMainFrame(s); }, PROGRAM_GIVEN(),
        [&panes](const PROGRAM_PARTS& parts) { panes = parts.panes; });
    ASSERT_NE(nullptr, panes);
    const MissingPaneRoad roads[] = {
        {"chat recipient", [](CProgramPanes& p) { p.PaneHost()->SelectChatRecipient(7); },
         "<CFramePaneHost::SelectChatRecipient> no chat pane: user 7 not chosen"},
        {"video polling", [](CProgramPanes& p) { p.PaneHost()->ToggleVideoPolling(); },
         "<CFramePaneHost::ToggleVideoPolling> no video wall"},
        {"room list",
         [](CProgramPanes& p) {
             p.PaneHost()->ShowRoomList(POINT{10, 10});
         },
         "<CFramePaneHost::ShowRoomList> no room list"},
        {"video bit rate", [](CProgramPanes& p) { EXPECT_EQ(0, p.PaneHost()->GetVideoBitRate()); },
         "<CFramePaneHost::GetVideoBitRate> no video wall"},
        {"head count", [](CProgramPanes& p) { p.ShowHeadCount(3); },
         "<CProgramPanes::ShowHeadCount> no left pane: the count 3 not shown"},
        {"own preview", [](CProgramPanes& p) { p.StartOwnPreview(); },
         "<CProgramPanes::StartOwnPreview> no own video window"},
        {"participant redraw", [](CProgramPanes&) { GetVideoHost()->RefreshUser(9); },
         "<CFrameVideoHost::RefreshUser> no left pane: user 9 not redrawn"},
        {"wall window", [](CProgramPanes&) { GetVideoHost()->RemoveWallWindow(9); },
         "<CVideoHost::RemoveWallWindow> no video wall: user 9's window stays"},
    };
    {
        CLogCapture capture(g_Log, "pane_roads.log");
        for (const MissingPaneRoad& road : roads) {
            capture.TakeNew();
            road.call(*panes);
            EXPECT_NE(std::string::npos, capture.TakeNew().find(road.line)) << road.name;
        }
    }
    delete frame;
}
