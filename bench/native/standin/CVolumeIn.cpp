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

int CVolumeIn::Open(UINT) { return NoMixer("CVolumeIn::Open", 0); }

void CVolumeIn::Close() {}

int CVolumeIn::IsAvailable() { return NoMixer("CVolumeIn::IsAvailable", 0); }

int CVolumeIn::GetVolumeSteps() { return NoMixer("CVolumeIn::GetVolumeSteps", -1); }

int CVolumeIn::GetMinimalVolume() { return NoMixer("CVolumeIn::GetMinimalVolume", -1); }

int CVolumeIn::GetMaximalVolume() { return NoMixer("CVolumeIn::GetMaximalVolume", -1); }

int CVolumeIn::GetCurrentVolume() { return NoMixer("CVolumeIn::GetCurrentVolume", -1); }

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
