#pragma once
#include <string>

#include "IRCHost.h"
#include "StandInTestKit.h"

// The page's host over a real connection to the server.
class CMeetingHost : public IRCHost
{
public:
    explicit CMeetingHost(StandInClient& client) : m_client(client) {}

    bool SendBroadcastState(uint8_t on) override { return m_client.manager.SendCommand2076(on); }
    bool SendControlRequest(uint32_t id, uint8_t v) override
    {
        return m_client.manager.SendCommand2078(id, v);
    }
    bool SendControlAnswer(uint32_t id, uint8_t v) override
    {
        return m_client.manager.SendCommand2080(id, v);
    }
    void ShowInformation(const char* text) override { shown += text; }
    void ShowPlain(const char* text) override { shown += text; }
    bool HasControlRight() override { return true; }
    HWND GetMainWindow() override { return NULL; }
    void ShowScreenPage() override {}
    void RepaintTabArea() override {}
    void OpenScreenSettings() override {}
    void ShowControlled(bool) override {}
    bool GetBroadcastFlag() override { return flag; }
    void SetBroadcastFlag(bool on) override { flag = on; }
    unsigned RunHidden(const std::string& line) override
    {
        return ::WinExec(line.c_str(), SW_HIDE);
    }

    std::string shown;
    bool flag = false;

private:
    StandInClient& m_client;
};
