// The tests' mixer for the host-native benchmarks: the echo benchmark hands
// one to the front end it measures, whose volume controls (see CVolumeIn.cpp
// here) never open it. It has no lines or controls here; every call writes
// a line naming itself and fails.
#include "FakeMixerApi.h"

#include "NoMixer.h"

FakeMixerApi::FakeMixerApi() {}

void FakeMixerApi::UserSet(DWORD, const std::vector<DWORD>&) { NoMixer("FakeMixerApi::UserSet"); }

MMRESULT FakeMixerApi::Open(HMIXER*, UINT, DWORD_PTR, DWORD_PTR, DWORD)
{
    return NoMixer("FakeMixerApi::Open", MMSYSERR_NOTSUPPORTED);
}

MMRESULT FakeMixerApi::Close(HMIXER)
{
    return NoMixer("FakeMixerApi::Close", MMSYSERR_NOTSUPPORTED);
}

MMRESULT FakeMixerApi::GetDevCaps(UINT_PTR, MIXERCAPSA*)
{
    return NoMixer("FakeMixerApi::GetDevCaps", MMSYSERR_NOTSUPPORTED);
}

MMRESULT FakeMixerApi::GetLineInfo(HMIXEROBJ, MIXERLINEA*, DWORD)
{
    return NoMixer("FakeMixerApi::GetLineInfo", MMSYSERR_NOTSUPPORTED);
}

MMRESULT FakeMixerApi::GetLineControls(HMIXEROBJ, MIXERLINECONTROLSA*, DWORD)
{
    return NoMixer("FakeMixerApi::GetLineControls", MMSYSERR_NOTSUPPORTED);
}

MMRESULT FakeMixerApi::GetControlDetails(HMIXEROBJ, MIXERCONTROLDETAILS*, DWORD)
{
    return NoMixer("FakeMixerApi::GetControlDetails", MMSYSERR_NOTSUPPORTED);
}

MMRESULT FakeMixerApi::SetControlDetails(HMIXEROBJ, MIXERCONTROLDETAILS*, DWORD)
{
    return NoMixer("FakeMixerApi::SetControlDetails", MMSYSERR_NOTSUPPORTED);
}
