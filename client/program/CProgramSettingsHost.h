#pragma once
#include "CSettingsHost.h"

class IMeetingWindow;
class IProgramPanes;

// What the settings and media dialogs reach of the program's main window:
// notices go to its chat pane, the recording timer's "完成" ends the
// window's recording through its record command, the recorder is the
// window's, a captured picture opens in its whiteboard, and the options
// page shows or hides the chat pane's message button. The rest is the base
// class's (the global connection and participant table).
class CProgramSettingsHost : public CSettingsHost
{
public:
    CProgramSettingsHost(IMeetingWindow* window, IProgramPanes* panes)
        : m_window(window), m_panes(panes)
    {}

    void AddChatNotice(const char* text) override;
    bool IsRecording() override;
    void RecordAddAudio(uint32_t user) override;
    void StopRecording() override;
    void OpenPictureInWhiteboard(const char* path) override;
    void ShowChatMessageButton(bool show) override;

private:
    IMeetingWindow* m_window;
    IProgramPanes* m_panes;
};
