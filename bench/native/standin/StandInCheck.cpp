// Checks, when the host-native benchmarks are built, that the mixer's
// stand-ins keep to their word: what the measured echo canceller does with
// them (make them, run with its volume control off, close and destroy them)
// writes nothing, and every other call fails and writes a line naming
// itself. The build fails when a check does.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AecProcessor.h"
#include "FakeMixerApi.h"

namespace {

int g_failed = 0;

void Check(bool ok, const std::string& what)
{
    if (!ok) {
        fprintf(stderr, "stand-in check failed: %s\n", what.c_str());
        ++g_failed;
    }
}

// What the call writes to the standard error stream.
std::string ErrorOutput(const std::function<void()>& call)
{
    fflush(stderr);
    FILE* file = tmpfile();
    if (!file) {
        Check(false, "a temporary file for the standard error stream");
        call();
        return std::string();
    }
    const int saved = dup(2);
    dup2(fileno(file), 2);
    call();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    rewind(file);
    char buffer[256];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, read);
    fclose(file);
    return text;
}

// The call writes that the mixer is missing, naming what was called.
void SaysMissing(const std::string& name, const std::function<void()>& call)
{
    const std::string text = ErrorOutput(call);
    Check(text.find(name) != std::string::npos && text.find("no mixer") != std::string::npos,
          name + " says the mixer is missing (it wrote \"" + text + "\")");
}

// So does a call that tells whether it failed, and it fails.
void Missing(const std::string& name, const std::function<bool()>& callFailed)
{
    bool failed = false;
    SaysMissing(name, [&] { failed = callFailed(); });
    Check(failed, name + " fails");
}

using SonvexDevice::AecProcessor;
using SonvexDevice::CAudioBlock;
using SonvexDevice::CVolumeControl;
using SonvexDevice::CVolumeIn;
using SonvexDevice::CVolumeOut;

struct Counter
{
    int blocks = 0;
    static void __cdecl Callback(void* context, CAudioBlock*, short*, int)
    {
        ++static_cast<Counter*>(context)->blocks;
    }
};

// The front end through a second of blocks, as the echo benchmark drives it;
// the blocks it delivered.
int RunFrontEnd(bool volumeControl)
{
    FakeMixerApi mixer;
    AecProcessor processor(mixer);
    processor.init(16000, 20);
    processor.SetAEC(1);
    processor.SetVolumeControl(volumeControl ? 1 : 0);
    Counter counter;
    processor.SetCallback(&Counter::Callback, &counter);
    CAudioBlock* speaker = new CAudioBlock(AecProcessor::BLOCK_BYTES);
    CAudioBlock* microphone = new CAudioBlock(AecProcessor::BLOCK_BYTES);
    for (int k = 0; k < 50; ++k) {
        for (int i = 0; i < AecProcessor::BLOCK_SAMPLES; ++i) {
            speaker->Samples()[i] = static_cast<int16_t>((i * 37 + k * 11) % 2000 - 1000);
            microphone->Samples()[i] = static_cast<int16_t>(speaker->Samples()[i] / 2);
        }
        speaker->Stamp(CAudioBlock::KIND_FAR, k, 20 * k);
        processor.FarInput(&speaker);
        microphone->Stamp(CAudioBlock::KIND_NEAR, k, 20 * k);
        processor.NearInput(&microphone);
    }
    delete speaker;
    delete microphone;
    return counter.blocks;
}

void MeasuredPathIsQuiet()
{
    int blocks = 0;
    const std::string text = ErrorOutput([&] { blocks = RunFrontEnd(false); });
    Check(blocks > 40, "the front end delivers the captured blocks");
    Check(text.empty(), "the measured front end writes nothing (it wrote \"" + text + "\")");
}

void VolumeControlSaysSo()
{
    const std::string text = ErrorOutput([] { RunFrontEnd(true); });
    Check(text.find("CVolumeIn::GetCurrentVolume") != std::string::npos,
          "the front end's volume control says the mixer is missing");
}

// The calls the recording and the speaker volume share, on a control that
// did not open.
template <class Control>
void VolumeCalls(Control& control, const std::string& name)
{
    Check(!control.IsOpened(), name + " that failed to open is not open");
    Missing(name + "::IsAvailable", [&] { return control.IsAvailable() == 0; });
    Missing(name + "::GetVolumeSteps", [&] { return control.GetVolumeSteps() < 0; });
    Missing(name + "::GetMinimalVolume", [&] { return control.GetMinimalVolume() < 0; });
    Missing(name + "::GetMaximalVolume", [&] { return control.GetMaximalVolume() < 0; });
    Missing(name + "::GetCurrentVolume", [&] { return control.GetCurrentVolume() < 0; });
    SaysMissing(name + "::SetCurrentVolume", [&] { control.SetCurrentVolume(30000); });
    SaysMissing(name + "::SetVolumeCallback", [&] { control.SetVolumeCallback(nullptr, nullptr); });
    SaysMissing(name + "::OnControlChange", [&] { control.OnControlChange(1); });
}

void VolumeIn()
{
    FakeMixerApi mixer;
    CVolumeIn in(mixer);
    Missing("CVolumeIn::Open", [&] { return in.Open(0) == 0; });
    VolumeCalls(in, "CVolumeIn");
    SaysMissing("CVolumeIn::SetSourceCallback", [&] { in.SetSourceCallback(nullptr, nullptr); });
}

void VolumeOut()
{
    FakeMixerApi mixer;
    CVolumeOut out(mixer);
    Missing("CVolumeOut::Open", [&] { return out.Open(0, 4) == 0; });
    VolumeCalls(out, "CVolumeOut");
    Missing("CVolumeOut::Init", [&] { return out.Init(4) == 0; });
    SaysMissing("CVolumeOut::SetMuteCallback", [&] { out.SetMuteCallback(nullptr, nullptr); });
    Missing("CVolumeOut::SetMute", [&] { return out.SetMute(1) == 0; });
    Missing("CVolumeOut::GetMute", [&] { return out.GetMute() == 0; });
}

void VolumeControl()
{
    FakeMixerApi mixer;
    CVolumeControl control(mixer);
    Missing("CVolumeIn::Open", [&] { return control.OpenCapture(0) == 0; });
    Missing("CVolumeOut::Open", [&] { return control.OpenSpeaker() == 0; });
}

void Mixer()
{
    FakeMixerApi mixer;
    HMIXER handle = nullptr;
    Missing("FakeMixerApi::Open",
            [&] { return mixer.Open(&handle, 0, 0, 0, 0) != MMSYSERR_NOERROR; });
    Missing("FakeMixerApi::Close", [&] { return mixer.Close(handle) != MMSYSERR_NOERROR; });
    Missing("FakeMixerApi::GetDevCaps",
            [&] { return mixer.GetDevCaps(0, nullptr) != MMSYSERR_NOERROR; });
    Missing("FakeMixerApi::GetLineInfo",
            [&] { return mixer.GetLineInfo(nullptr, nullptr, 0) != MMSYSERR_NOERROR; });
    Missing("FakeMixerApi::GetLineControls",
            [&] { return mixer.GetLineControls(nullptr, nullptr, 0) != MMSYSERR_NOERROR; });
    Missing("FakeMixerApi::GetControlDetails",
            [&] { return mixer.GetControlDetails(nullptr, nullptr, 0) != MMSYSERR_NOERROR; });
    Missing("FakeMixerApi::SetControlDetails",
            [&] { return mixer.SetControlDetails(nullptr, nullptr, 0) != MMSYSERR_NOERROR; });
    SaysMissing("FakeMixerApi::UserSet", [&] { mixer.UserSet(FakeMixerApi::MIC_VOLUME, {1000}); });
}

} // namespace

int main()
{
    MeasuredPathIsQuiet();
    VolumeControlSaysSo();
    VolumeIn();
    VolumeOut();
    VolumeControl();
    Mixer();
    if (g_failed == 0)
        printf("Mixer stand-ins: every check held\n");
    return g_failed == 0 ? 0 : 1;
}
