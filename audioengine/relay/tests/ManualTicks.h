#pragma once
#include "ITickSource.h"

// A clock the test ticks by hand.
class ManualTicks : public ITickSource
{
public:
    bool Start(HANDLE tickEvent, uint32_t) override
    {
        m_event = tickEvent;
        return true;
    }
    void Stop() override { m_event = nullptr; }
    void Fire()
    {
        if (m_event)
            SetEvent(m_event);
    }

private:
    HANDLE m_event = nullptr;
};
