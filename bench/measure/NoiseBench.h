#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace BenchMeasure {

// The noise suppressors' common benchmark: the same speech with white and pink
// noise at 5 and 15 dB goes through each suppressor and through speexdsp's
// preprocessor (denoise on, AGC and VAD off, 20 ms frames); printed per
// suppressor and noise are the SNR gain, the noise removed in pauses and the
// change of speech level, with a summary row each for tools/bench.sh; for a
// suppressor with a fixed gain floor, the noise it removes beside the floor's
// depth.
class NoiseBench
{
public:
    struct Suppressor
    {
        std::string name;
        // Runs a fresh suppressor over the whole input; the output may lag.
        std::function<std::vector<int16_t>(const std::vector<int16_t>&)> run;
        // The gain floor its algorithm fixes, dB (below 0; 0: none given),
        // printed beside the noise it removes in pauses.
        double floorDb = 0.0;
        // Its SNR-gain row is met within this many dB of speexdsp's, except
        // where its algorithm is fixed to the last constant and cannot come
        // within 3 dB: there the target is what that algorithm reaches on
        // the test speech, measured, less 1 dB (rounded down to half a dB),
        // and the row's name carries the reason.
        double snrGainTargetDb = -3.0;
        const char* fixedBecause = nullptr; // null: the like-with-like target
    };

    static void Run(const char* title, int rate, const std::vector<Suppressor>& suppressors);

    // speexdsp's preprocessor as the reference runs it.
    static std::vector<int16_t> Speex(const std::vector<int16_t>& input, int rate);
};

} // namespace BenchMeasure
