#pragma once
#include <cstdint>
#include <vector>

#include "IRecordSource.h"

// Reads a recording front to back through a window of its bytes: a read
// within the window is served from memory, one beyond it moves the window
// there with a single read of the file. Walking many small records then
// costs one read of the file per window, not a few per record.
class CBufferedRecordSource : public IRecordSource
{
public:
    enum : uint32_t { DEFAULT_WINDOW = 1u << 20 };

    explicit CBufferedRecordSource(IRecordSource& source, uint32_t window = DEFAULT_WINDOW);

    uint64_t Size() const override { return m_source.Size(); }
    bool ReadAt(uint64_t offset, void* data, uint32_t length) override;

    // Reads of the source made so far (for the tests and the log).
    uint64_t SourceReads() const { return m_reads; }

private:
    IRecordSource& m_source;
    uint32_t m_window;
    std::vector<unsigned char> m_bytes;
    uint64_t m_start = 0; // offset of m_bytes[0]
    uint64_t m_reads = 0;
};
