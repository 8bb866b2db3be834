#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "IRecordSource.h"
#include "RecordFormat.h"

// Finds the stream blocks of a recording that was cut off (the recorder
// killed, the machine off, the disk full) before its index located them. The
// file is written by appending, so they lie after the last indexed piece:
// from there the records are walked one after another, each one's stream is
// told from its contents, and each run of records of one stream whose times
// do not go back becomes a block. The walk ends at the first bytes that are
// no whole record (the piece being written when the recording was cut off);
// index chunks that were appended but never linked are stepped over.
//
// The walk reads the file through a window of its bytes (a few reads per
// megabyte, not per record); it tells how far it got as it goes and stops
// when told to.
class CRecordTailScanner
{
public:
    // Told the bytes walked and the bytes to walk, about once per window of
    // the file read; false stops the walk.
    typedef std::function<bool(uint64_t done, uint64_t total)> Progress;

    // Appends the blocks found from offset from to the end of the file;
    // false when the progress stopped it (what was found stays appended).
    static bool Scan(IRecordSource& source, uint64_t from, std::vector<REC_BLOCK_ENTRY>& blocks,
                     const Progress& progress = Progress());
    // The time of the last record of a block; false when the block cannot be
    // read or holds no whole record.
    static bool LastTime(IRecordSource& source, const REC_BLOCK_ENTRY& block, uint32_t* time);
    // The streams (bit kind - 1) whose records could hold this body.
    static uint32_t StreamsOf(const unsigned char* body, uint32_t length);
};
