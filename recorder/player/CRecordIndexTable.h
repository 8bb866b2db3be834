#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "IRecordSource.h"
#include "RecordFormat.h"

// One index chain of a recording: the stream blocks (header word 80) or the
// embedded documents (word 84), in chain order. Entries are kept as they
// stand in the file: what each one points at is checked only when it is used.
class CRecordIndexTable
{
public:
    // Loads the chain whose first chunk the header word at wordOffset (80 or
    // 84) names. A chunk that cannot be read whole, holds no or more than
    // 1024 entries or turns back in the file fails the load, and nothing
    // stays loaded.
    bool Load(IRecordSource& source, uint32_t wordOffset);
    void Clear();

    // Block chain: the first entry of that stream kind whose first time is at
    // least minTime; null when there is none.
    const REC_BLOCK_ENTRY* FindBlock(uint32_t kind, uint32_t minTime) const;
    // Block chain: the blocks of one kind in play order: chain order,
    // leaving out empty blocks and any whose first time lies before the one
    // taken last.
    std::vector<REC_BLOCK_ENTRY> StreamBlocks(uint32_t kind) const;
    // A block found outside the chain (a recording cut off before its
    // index was complete); it plays after the chained ones.
    void AddBlock(const REC_BLOCK_ENTRY& entry) { m_blocks.push_back(entry); }
    const std::vector<REC_BLOCK_ENTRY>& Blocks() const { return m_blocks; }

    // Document chain: the document embedded under exactly this key pair;
    // null when there is none.
    const REC_FILE_ENTRY* FindDocument(uint32_t key1, uint32_t key2) const;
    const std::vector<REC_FILE_ENTRY>& Documents() const { return m_documents; }

    // The end of the furthest piece the chain locates (its chunks and what
    // their entries point at), REC_DATA_OFFSET for an empty chain: the
    // file is written by appending, so nothing indexed lies beyond it.
    uint64_t IndexedEnd() const { return m_indexedEnd; }
    const std::string& Error() const { return m_error; }

private:
    bool Fail(const char* format, ...);
    void Extend(uint64_t end);

    std::vector<REC_BLOCK_ENTRY> m_blocks;
    std::vector<REC_FILE_ENTRY> m_documents;
    uint64_t m_indexedEnd = REC_DATA_OFFSET;
    std::string m_error;
};
