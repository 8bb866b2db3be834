#pragma once
#include "IWebLink.h"

class CCommandManager;
class IRecorder;

// The web pages' records sent through the command connection's relay, and
// into the meeting's recording while one runs.
class CWebRelayLink : public IWebLink
{
public:
    // recorder may be null (nothing is recorded).
    CWebRelayLink(CCommandManager* commands, IRecorder* recorder)
        : m_commands(commands), m_recorder(recorder)
    {}
    bool SendRelay(const void* data, uint16_t length) override;

private:
    CCommandManager* m_commands;
    IRecorder* m_recorder;
};
