#include "CKadrelDevices.h"

#include <cstring>
#include <new>

#include "CKadrelWaveManager.h"
#include "CRavoBinding.h"

using namespace RavoTDevice;

CKadrelDevices::CKadrelDevices(const std::string& engineFolder, AudioCommon::IWaveApi* wave)
    : m_engineFolder(engineFolder), m_wave(wave)
{}

CKadrelDevices::~CKadrelDevices() { Unload(); }

bool CKadrelDevices::EnsureEngine()
{
    if (m_ravo)
        return true;
    // The engine lies beside this library, taken by its full path only: the
    // loader would look beside the program, and a library of that name in
    // the current folder is never taken.
    if (m_engineFolder.empty())
        return false;
    HMODULE module = LoadLibraryExA((m_engineFolder + "Ravo.dll").c_str(), nullptr,
                                    LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        return false;
    RavoApi api;
    memset(&api, 0, sizeof api);
    if (!CRavoBinding::BindModule(module, &api)) {
        FreeLibrary(module);
        return false;
    }
    // The engine stays loaded with this library: the source group lives in it.
    m_ravo = new (std::nothrow) CRavoBinding(api);
    return m_ravo != nullptr;
}

CAudioManagerBase* CKadrelDevices::NewWaveManager()
{
    return new (std::nothrow) CKadrelWaveManager(m_ravo, m_wave, m_sending);
}

namespace {
const CKadrelWaveManager* WaveManager(CAudioManagerBase* manager)
{
    // Every manager of the wave path is made here; the DirectSound one is not.
    return manager && !manager->AsDirectSound() ? static_cast<CKadrelWaveManager*>(manager)
                                                : nullptr;
}
} // namespace

unsigned long CKadrelDevices::CodedBlocks() const
{
    const CKadrelWaveManager* wave = WaveManager(Manager());
    return wave ? wave->CodedBlocks() : 0;
}

unsigned long CKadrelDevices::MeasuredBlocks() const
{
    const CKadrelWaveManager* wave = WaveManager(Manager());
    return wave ? wave->MeasuredBlocks() : 0;
}

bool CKadrelDevices::CanEncode(uint8_t formatIndex)
{
    if (!EnsureEngine())
        return false;
    const RavoApi& api = m_ravo->Api();
    WAVEFORMATEX format;
    memset(&format, 0, sizeof format);
    if (!api.GetEncodeFormatIn(formatIndex, &format))
        return false;
    void* processer = api.Processer_Create(formatIndex, &format);
    if (!processer)
        return false;
    api.Processer_Destroy(&processer);
    return true;
}
