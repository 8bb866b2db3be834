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
    NoMixer("FakeMixerApi::Open");
    return MMSYSERR_NOTSUPPORTED;
}

MMRESULT FakeMixerApi::Close(HMIXER)
{
    NoMixer("FakeMixerApi::Close");
    return MMSYSERR_NOTSUPPORTED;
}

MMRESULT FakeMixerApi::GetDevCaps(UINT_PTR, MIXERCAPSA*)
{
    NoMixer("FakeMixerApi::GetDevCaps");
    return MMSYSERR_NOTSUPPORTED;
}

MMRESULT FakeMixerApi::GetLineInfo(HMIXEROBJ, MIXERLINEA*, DWORD)
{
    NoMixer("FakeMixerApi::GetLineInfo");
    return MMSYSERR_NOTSUPPORTED;
}

MMRESULT FakeMixerApi::GetLineControls(HMIXEROBJ, MIXERLINECONTROLSA*, DWORD)
{
    NoMixer("FakeMixerApi::GetLineControls");
    return MMSYSERR_NOTSUPPORTED;
}

MMRESULT FakeMixerApi::GetControlDetails(HMIXEROBJ, MIXERCONTROLDETAILS*, DWORD)
{
    NoMixer("FakeMixerApi::GetControlDetails");
    return MMSYSERR_NOTSUPPORTED;
}

MMRESULT FakeMixerApi::SetControlDetails(HMIXEROBJ, MIXERCONTROLDETAILS*, DWORD)
{
    NoMixer("FakeMixerApi::SetControlDetails");
    return MMSYSERR_NOTSUPPORTED;
}
