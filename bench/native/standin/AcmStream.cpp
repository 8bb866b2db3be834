// The Audio Compression Manager stream for the host-native benchmarks, which
// have no such manager: every stream fails to open, saying why, so a codec
// that would convert through it reports itself unavailable. The benchmarks'
// codec, G.722.1, is built in and never comes here.
#include "AcmStream.h"

#include <cstdio>

namespace AudioCommon {

AcmStream::~AcmStream() { Close(); }

bool AcmStream::Open(const WAVEFORMATEX* source, const WAVEFORMATEX* target)
{
    fprintf(stderr,
            "AcmStream: no Audio Compression Manager in the host-native build (format %u to %u)\n",
            source ? source->wFormatTag : 0u, target ? target->wFormatTag : 0u);
    return false;
}

void AcmStream::Close() { m_stream = nullptr; }

uint32_t AcmStream::Convert(const void*, uint32_t, void*, uint32_t) { return 0; }

AcmStream::Result AcmStream::Convert(const void*, uint32_t, void*, uint32_t, uint32_t& sourceUsed,
                                     uint32_t& targetUsed)
{
    sourceUsed = targetUsed = 0;
    return PREPARE_FAILED;
}

uint32_t AcmStream::SourceBytesFor(uint32_t) const { return 0; }

uint32_t AcmStream::TargetBytesFor(uint32_t) const { return 0; }

} // namespace AudioCommon
