#pragma once
#include <string>
#include <vector>

#include "IRCHost.h"

// The main window and connection as the page sees them: every call recorded.
class CFakeHost : public IRCHost
{
public:
    bool SendBroadcastState(uint8_t on) override { return Add("2076 " + std::to_string(on)); }
    bool SendControlRequest(uint32_t id, uint8_t v) override
    {
        return Add("2078 " + std::to_string(id) + " " + std::to_string(v));
    }
    bool SendControlAnswer(uint32_t id, uint8_t v) override
    {
        return Add("2080 " + std::to_string(id) + " " + std::to_string(v));
    }
    void ShowInformation(const char* text) override { Add(std::string("info ") + text); }
    void ShowPlain(const char* text) override { Add(std::string("plain ") + text); }
    bool HasControlRight() override { return controlRight; }
    HWND GetMainWindow() override { return mainWindow; }
    void ShowScreenPage() override { Add("page"); }
    void RepaintTabArea() override { Add("repaint"); }
    void OpenScreenSettings() override { Add("settings"); }
    void ShowControlled(bool controlled) override { Add(controlled ? "controlled" : "free"); }
    bool GetBroadcastFlag() override { return broadcastFlag; }
    void SetBroadcastFlag(bool on) override
    {
        broadcastFlag = on;
        Add(on ? "flag 1" : "flag 0");
    }
    unsigned RunHidden(const std::string& line) override
    {
        commandLine = line;
        Add("run");
        return runResult;
    }

    bool Add(const std::string& call)
    {
        calls.push_back(call);
        return true;
    }

    std::vector<std::string> calls;
    std::string commandLine;
    bool controlRight = true;
    bool broadcastFlag = false;
    HWND mainWindow = NULL;
    unsigned runResult = 33;
};
