#include "CKadrelWaveManager.h"

#include <new>

#include "CScopedLock.h"
#include "EnergyMeter.h"

using namespace RavoTDevice;

namespace {
// After coding starts again the engine's meter needs a full period of its
// own before its level means anything; until then the manager's stands in.
const DWORD ENGINE_METER_SETTLE_MS = 300;
} // namespace

CKadrelWaveManager::CKadrelWaveManager(CRavoBinding* ravo, AudioCommon::IWaveApi* wave,
                                       const std::atomic<bool>& sending)
    : CMMAudioManager(ravo, wave), m_sending(sending)
{}

CKadrelWaveManager::~CKadrelWaveManager()
{
    // The capture thread ends here, before the meter goes.
    StopPlay();
    StopCapture();
}

int CKadrelWaveManager::GetCapEnergy()
{
    if (!m_processer)
        return 0;
    // Asked every time, so that the engine's meter runs from the start.
    const int engine = CMMAudioManager::GetCapEnergy();
    if (m_idle.load() || GetTickCount() - m_codingSince.load() < ENGINE_METER_SETTLE_MS)
        return m_level.load();
    return engine;
}

void CKadrelWaveManager::HandleLocalAudioData(uint8_t* block, int length)
{
    if (!block || length <= 0)
        return;
    {
        // The block as captured, before the echo canceller rewrites it.
        std::lock_guard<std::mutex> lock(m_meterLock);
        if (!m_meter)
            m_meter.reset(new (std::nothrow) RavoEngine::EnergyMeter(m_captureFormat));
        if (m_meter) {
            m_meter->Measure(block, static_cast<uint32_t>(length));
            m_level.store(m_meter->GetLevel());
        }
    }
    if (!PacketsWanted()) {
        m_idle.store(true);
        ++m_measured;
        return;
    }
    if (m_idle.load()) {
        // The echo canceller matches captured with played bytes by count:
        // after blocks it never saw it starts afresh. Its lock is taken
        // again by the restart on this thread.
        CScopedLock echo(&m_echoLock);
        const int mode = m_echoMode;
        if (mode) {
            CAudioManagerBase::SetAEC(0);
            CAudioManagerBase::SetAEC(mode);
        }
        m_codingSince.store(GetTickCount());
        m_idle.store(false);
    }
    ++m_coded;
    CMMAudioManager::HandleLocalAudioData(block, length);
}
