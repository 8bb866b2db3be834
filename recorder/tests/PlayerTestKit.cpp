#include "PlayerTestKit.h"

PlayOutcome PlayThrough(const std::string& path, DWORD limitMs)
{
    PlayOutcome o;
    Engine e(true);
    o.started = e.player.StartPlay(e.owner.hwnd, path.c_str()) == 1;
    if (!o.started) {
        o.total = e.player.GetTotalTime();
        o.error = e.player.GetLastError();
        return o;
    }
    o.ended = e.owner.PumpUntil([&] { return e.owner.finished + e.owner.errors > 0; }, limitMs);
    e.player.StopPlay();
    // A recording that was never stopped has its end found by the play
    // thread: read once it ended.
    o.total = e.player.GetTotalTime();
    o.recovered = e.player.RecoveredBlocks();
    o.progress = e.sink.Progress();
    o.finished = e.owner.finished > 0;
    o.failed = e.owner.errors > 0;
    o.error = e.player.GetLastError();
    o.seen = e.sink.Seen();
    o.notices = e.sink.Notices();
    for (const Dispatched& d : o.seen)
        if (d.kind >= 1 && d.kind <= 5)
            ++o.records[d.kind];
    return o;
}
