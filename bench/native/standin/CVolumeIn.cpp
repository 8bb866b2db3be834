// The recording volume for the host-native benchmarks, which have no mixer.
// The echo canceller's front end holds one for its automatic microphone
// volume, which the benchmarks switch off: it is made, closed and destroyed,
// and nothing else. Nothing ever opens here, so closing finds nothing to
// close; every other call writes a line naming itself and fails.
#include "CVolumeIn.h"

#include "NoMixer.h"

namespace SonvexDevice {

CVolumeIn::CVolumeIn(IMixerApi& mixer) : m_mixer(mixer) {}

CVolumeIn::~CVolumeIn() { Close(); }

int CVolumeIn::Open(UINT)
{
    NoMixer("CVolumeIn::Open");
    return 0;
}

void CVolumeIn::Close() {}

int CVolumeIn::IsAvailable()
{
    NoMixer("CVolumeIn::IsAvailable");
    return 0;
}

int CVolumeIn::GetVolumeSteps()
{
    NoMixer("CVolumeIn::GetVolumeSteps");
    return -1;
}

int CVolumeIn::GetMinimalVolume()
{
    NoMixer("CVolumeIn::GetMinimalVolume");
    return -1;
}

int CVolumeIn::GetMaximalVolume()
{
    NoMixer("CVolumeIn::GetMaximalVolume");
    return -1;
}

int CVolumeIn::GetCurrentVolume()
{
    NoMixer("CVolumeIn::GetCurrentVolume");
    return -1;
}

void CVolumeIn::SetCurrentVolume(DWORD) { NoMixer("CVolumeIn::SetCurrentVolume"); }

void CVolumeIn::SetVolumeCallback(VolumeCallback, void*)
{
    NoMixer("CVolumeIn::SetVolumeCallback");
}

void CVolumeIn::SetSourceCallback(SourceCallback, void*)
{
    NoMixer("CVolumeIn::SetSourceCallback");
}

void CVolumeIn::OnControlChange(DWORD) { NoMixer("CVolumeIn::OnControlChange"); }

} // namespace SonvexDevice
