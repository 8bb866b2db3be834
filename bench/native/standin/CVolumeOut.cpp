// The speaker volume for the host-native benchmarks, which have no mixer.
// The echo canceller's front end holds one beside its recording volume: it
// is made, closed and destroyed, and nothing else. Nothing ever opens here,
// so closing finds nothing to close; every other call writes a line naming
// itself and fails.
#include "CVolumeOut.h"

#include "NoMixer.h"

namespace SonvexDevice {

CVolumeOut::CVolumeOut(IMixerApi& mixer) : m_mixer(mixer) {}

CVolumeOut::~CVolumeOut() { Close(); }

int CVolumeOut::Open(UINT, DWORD)
{
    NoMixer("CVolumeOut::Open");
    return 0;
}

int CVolumeOut::Init(DWORD)
{
    NoMixer("CVolumeOut::Init");
    return 0;
}

void CVolumeOut::Close() {}

int CVolumeOut::IsAvailable()
{
    NoMixer("CVolumeOut::IsAvailable");
    return 0;
}

int CVolumeOut::GetVolumeSteps()
{
    NoMixer("CVolumeOut::GetVolumeSteps");
    return -1;
}

int CVolumeOut::GetMinimalVolume()
{
    NoMixer("CVolumeOut::GetMinimalVolume");
    return -1;
}

int CVolumeOut::GetMaximalVolume()
{
    NoMixer("CVolumeOut::GetMaximalVolume");
    return -1;
}

int CVolumeOut::GetCurrentVolume()
{
    NoMixer("CVolumeOut::GetCurrentVolume");
    return -1;
}

void CVolumeOut::SetCurrentVolume(DWORD) { NoMixer("CVolumeOut::SetCurrentVolume"); }

void CVolumeOut::SetVolumeCallback(VolumeCallback, void*)
{
    NoMixer("CVolumeOut::SetVolumeCallback");
}

void CVolumeOut::SetMuteCallback(MuteCallback, void*) { NoMixer("CVolumeOut::SetMuteCallback"); }

int CVolumeOut::SetMute(int)
{
    NoMixer("CVolumeOut::SetMute");
    return 0;
}

int CVolumeOut::GetMute()
{
    NoMixer("CVolumeOut::GetMute");
    return 0;
}

void CVolumeOut::OnControlChange(DWORD) { NoMixer("CVolumeOut::OnControlChange"); }

} // namespace SonvexDevice
