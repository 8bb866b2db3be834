#pragma once
#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "CMMAudioManager.h"

namespace RavoEngine {
class EnergyMeter;
}

// The wave-path device manager of the audio manager. Captured blocks are
// processed and coded only while somebody takes the packets: while the own
// audio is sent or played back locally. Otherwise a block only moves the
// microphone level, measured as the engine measures it, so that the level
// meter and the start of speaking behave as before.
class CKadrelWaveManager : public RavoTDevice::CMMAudioManager
{
public:
    // sending: the owner's switch, read on the capture thread.
    CKadrelWaveManager(RavoTDevice::CRavoBinding* ravo, AudioCommon::IWaveApi* wave,
                       const std::atomic<bool>& sending);
    ~CKadrelWaveManager() override;

    int GetCapEnergy() override;
    void HandleLocalAudioData(uint8_t* block, int length) override;

    // Blocks the engine processed, and blocks only measured, since the start.
    unsigned long CodedBlocks() const { return m_coded.load(); }
    unsigned long MeasuredBlocks() const { return m_measured.load(); }

private:
    bool PacketsWanted() const { return m_sending.load() || m_playLocal != 0; }

    const std::atomic<bool>& m_sending;
    std::mutex m_meterLock;
    std::unique_ptr<RavoEngine::EnergyMeter> m_meter;
    // The level of the blocks as captured, coded or not.
    std::atomic<int> m_level{0};
    std::atomic<bool> m_idle{false};
    // When coding last started after blocks only measured.
    std::atomic<DWORD> m_codingSince{0};
    std::atomic<unsigned long> m_coded{0};
    std::atomic<unsigned long> m_measured{0};
};
