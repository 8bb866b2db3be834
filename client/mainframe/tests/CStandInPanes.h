#pragma once
#include "IFramePanes.h"

#include <functional>
#include <string>
#include <vector>

// A fake of the main window's panes for its own tests: empty stand-ins for
// the visible panes, the tab pages and the camera panel; nothing for the
// other hidden dialogs.
class CStandInPanes : public IFramePanes
{
public:
    CWnd* CreatePane(FRAME_PANE pane, CWnd* parent) override;
    IFrameVideoWall* CreateVideoWall(CWnd* parent) override;
    bool OwnedByFrame(FRAME_PANE) override { return true; }
    // Nothing here has devices, a preview or a head count.
    void InitDevices() override {}
    void StartOwnPreview() override {}
    void ShowHeadCount(int) override {}
    // The notices and the reloads are recorded for the window's tests.
    void AddSystemNotice(const char* text) override { notices.push_back(text); }
    void ReloadMeetingDocuments() override
    {
        ++reloads;
        if (onReload)
            onReload();
    }

    std::vector<std::string> notices;
    int reloads = 0;
    std::function<void()> onReload;

    // The height the chat stand-in starts with.
    enum { CHAT_HEIGHT = 150 };
};
