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

int CVolumeOut::Open(UINT, DWORD) { return NoMixer("CVolumeOut::Open", 0); }

int CVolumeOut::Init(DWORD) { return NoMixer("CVolumeOut::Init", 0); }

void CVolumeOut::Close() {}

int CVolumeOut::IsAvailable() { return NoMixer("CVolumeOut::IsAvailable", 0); }

int CVolumeOut::GetVolumeSteps() { return NoMixer("CVolumeOut::GetVolumeSteps", -1); }

int CVolumeOut::GetMinimalVolume() { return NoMixer("CVolumeOut::GetMinimalVolume", -1); }

int CVolumeOut::GetMaximalVolume() { return NoMixer("CVolumeOut::GetMaximalVolume", -1); }

int CVolumeOut::GetCurrentVolume() { return NoMixer("CVolumeOut::GetCurrentVolume", -1); }

void CVolumeOut::SetCurrentVolume(DWORD) { NoMixer("CVolumeOut::SetCurrentVolume"); }

void CVolumeOut::SetVolumeCallback(VolumeCallback, void*)
{
    NoMixer("CVolumeOut::SetVolumeCallback");
}

void CVolumeOut::SetMuteCallback(MuteCallback, void*) { NoMixer("CVolumeOut::SetMuteCallback"); }

int CVolumeOut::SetMute(int) { return NoMixer("CVolumeOut::SetMute", 0); }

int CVolumeOut::GetMute() { return NoMixer("CVolumeOut::GetMute", 0); }

void CVolumeOut::OnControlChange(DWORD) { NoMixer("CVolumeOut::OnControlChange"); }

} // namespace SonvexDevice
