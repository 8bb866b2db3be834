#include "CRecordTailScanner.h"

#include <cstring>

#include "CBufferedRecordSource.h"
#include "WireReader.h"

namespace {

const uint32_t kAudio = 1u << (REC_STREAM_AUDIO - 1);
const uint32_t kVideo = 1u << (REC_STREAM_VIDEO - 1);
const uint32_t kBoard = 1u << (REC_STREAM_BOARD - 1);
const uint32_t kCommand = 1u << (REC_STREAM_COMMAND - 1);
const uint32_t kChat = 1u << (REC_STREAM_CHAT - 1);

// No audio packet of the audio engine comes near this.
const uint32_t kLongestAudioPacket = 4096;

// A whiteboard run: records of kinds 1 to 8 that fill the body exactly (or
// end at a kind-7 record), or a web-sharing record (0x10 and up), whose
// layouts the recorder does not look into.
bool IsBoardRun(const unsigned char* b, uint32_t n)
{
    if (n == 0)
        return false;
    if (b[0] >= 0x10 && b[0] <= 0x1F)
        return true;
    uint32_t at = 0;
    while (at < n) {
        uint32_t length = 0;
        switch (b[at]) {
        case 1:
            if (at + 7 > n)
                return false;
            length = 7 + (b[at + 5] | (b[at + 6] << 8));
            break;
        case 2:
            if (at + 20 > n)
                return false;
            length = 20u + b[at + 17] + b[at + 18] + b[at + 19];
            break;
        case 3:
        case 4:
        case 5:
        case 8:
            length = 5;
            break;
        case 6:
            length = 6;
            break;
        case 7:
            return true;
        default:
            return false;
        }
        if (length > n - at)
            return false;
        at += length;
    }
    return true;
}

bool IsChunkHead(IRecordSource& source, uint64_t at, uint32_t* size)
{
    unsigned char raw[sizeof(REC_INDEX_CHUNK_HEAD)];
    if (!source.ReadAt(at, raw, sizeof raw))
        return false;
    WireReader r(raw, sizeof raw);
    REC_INDEX_CHUNK_HEAD head;
    r.Record(head);
    if (head.next != REC_NO_CHUNK || head.reserved != 0 || head.count < 1 ||
        head.count > REC_CHUNK_ENTRIES)
        return false;
    *size = sizeof raw + head.count * static_cast<uint32_t>(sizeof(REC_BLOCK_ENTRY));
    return at + *size <= source.Size();
}

// The stream a run of records is taken for when its contents fit several:
// the strictest test first.
uint32_t KindOf(uint32_t streams)
{
    const uint32_t order[] = {REC_STREAM_COMMAND, REC_STREAM_CHAT, REC_STREAM_BOARD,
                              REC_STREAM_AUDIO, REC_STREAM_VIDEO};
    for (uint32_t kind : order)
        if (streams & (1u << (kind - 1)))
            return kind;
    return 0;
}

struct Run
{
    uint64_t start = 0;
    uint64_t end = 0;
    uint32_t streams = 0;
    uint32_t firstTime = 0;
    uint32_t lastTime = 0;

    void Close(std::vector<REC_BLOCK_ENTRY>& blocks)
    {
        if (streams && end > start)
            blocks.push_back(REC_BLOCK_ENTRY{KindOf(streams), firstTime,
                                             static_cast<uint32_t>(start),
                                             static_cast<uint32_t>(end - start), 0});
        streams = 0;
    }
};

} // namespace

uint32_t CRecordTailScanner::StreamsOf(const unsigned char* b, uint32_t n)
{
    uint32_t streams = 0;
    if (n > 4) {
        streams |= kVideo;
        if (n - 4 <= kLongestAudioPacket)
            streams |= kAudio;
        uint32_t kind = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
        if (kind <= REC_CHAT_BROWSE_ADDRESS && b[n - 1] == 0 && !memchr(b + 4, 0, n - 5))
            streams |= kChat;
    }
    if (n >= 2 && RecLayoutLength(b[0]) == n)
        streams |= kCommand;
    if (IsBoardRun(b, n))
        streams |= kBoard;
    return streams;
}

bool CRecordTailScanner::Scan(IRecordSource& file, uint64_t from,
                              std::vector<REC_BLOCK_ENTRY>& blocks, const Progress& progress)
{
    CBufferedRecordSource source(file);
    const uint64_t size = source.Size();
    uint64_t at = from < REC_DATA_OFFSET ? static_cast<uint64_t>(REC_DATA_OFFSET) : from;
    const uint64_t start = at;
    const uint64_t total = size > start ? size - start : 0;
    uint64_t reads = source.SourceReads();
    std::vector<unsigned char> body;
    Run run;
    while (at + sizeof(REC_ITEM) <= size && at < REC_NO_CHUNK) {
        // Once per window read: how far, and whether to go on.
        if (progress && source.SourceReads() != reads) {
            reads = source.SourceReads();
            if (!progress(at - start, total)) {
                run.Close(blocks);
                return false;
            }
        }
        uint32_t chunk = 0;
        if (IsChunkHead(source, at, &chunk)) {
            run.Close(blocks);
            at += chunk;
            continue;
        }
        unsigned char head[sizeof(REC_ITEM)];
        if (!source.ReadAt(at, head, sizeof head))
            break;
        WireReader hr(head, sizeof head);
        REC_ITEM item;
        hr.Record(item);
        if (item.time == REC_NO_CHUNK || item.length > REC_MAX_BLOCK ||
            item.length > size - at - sizeof head)
            break;
        body.resize(item.length);
        if (item.length && !source.ReadAt(at + sizeof head, body.data(), item.length))
            break;
        const uint32_t streams = StreamsOf(body.data(), item.length);
        if (!streams)
            break;
        const uint64_t end = at + sizeof head + item.length;
        // Audio and video records can hold almost anything; a record that
        // can only be a layout command, a chat record or a whiteboard run
        // joins no run of another stream.
        const uint32_t own = KindOf(streams);
        const bool strict =
            own == REC_STREAM_COMMAND || own == REC_STREAM_CHAT || own == REC_STREAM_BOARD;
        const uint32_t shared = run.streams & streams;
        const bool continues = shared && (!strict || KindOf(shared) == own) &&
                               item.time >= run.lastTime && end - run.start <= REC_MAX_BLOCK;
        if (continues) {
            run.streams &= streams;
        } else {
            run.Close(blocks);
            run.start = at;
            run.streams = streams;
            run.firstTime = item.time;
        }
        run.lastTime = item.time;
        run.end = end;
        at = end;
    }
    run.Close(blocks);
    if (progress)
        progress(total, total);
    return true;
}

bool CRecordTailScanner::LastTime(IRecordSource& source, const REC_BLOCK_ENTRY& block,
                                  uint32_t* time)
{
    if (block.length > REC_MAX_BLOCK)
        return false;
    std::vector<unsigned char> bytes(block.length);
    if (!block.length || !source.ReadAt(block.offset, bytes.data(), block.length))
        return false;
    bool found = false;
    WireReader r(bytes.data(), bytes.size());
    REC_ITEM item;
    while (r.Record(item) && item.length <= r.Remaining()) {
        r.Skip(item.length);
        *time = item.time;
        found = true;
    }
    return found;
}
