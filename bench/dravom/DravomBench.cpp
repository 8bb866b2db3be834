// Prints the video library's figures:
//  1. cutting frames into datagrams, parsing and putting them back
//     together, in MB/s of frame bytes, beside the least a packetiser of the
//     same datagrams must do and beside one memcpy of each frame;
//  2. the share of frames delivered at 1 % and 5 % datagram loss;
//  3. the latency of frames from the engine's callback on the send side
//     to the renderer on the receive side, over loopback (in the 32-bit
//     build only: it runs the library whole, with its window and sockets;
//     the host-native build, bench/native, measures 1 and 2).
#include <winsock2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <vector>

#include "../BenchRow.h"
#include "CopyBytes.h"
#include "CVideoPacket.h"
#include "CVideoReassembler.h"
#ifdef _WIN32
#include "Dravom.h"
#endif

namespace {

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

volatile uint32_t g_sink = 0;

// The least any sender and receiver of this datagram format must do for a
// frame: for each piece, its head written and its bytes copied into the
// datagram, then the head read back and the bytes copied into the frame at
// the piece's place, counting until the frame is whole. It checks nothing,
// keeps no order and throws nothing away, and copies with the same routine
// as the library, so that the share of it that the library reaches is what
// its own work costs, on any processor: where bytes copy fast (a processor's
// widest moves) or slowly (an emulator), both sides copy alike.
struct LeastHead
{
    VIDEO_RTP_HEAD head;
    VIDEO_FRAG_EXT fragment;
};

uint32_t LeastPacketiser(const uint8_t* frame, uint32_t size, uint16_t sequence, uint8_t* datagram,
                         uint8_t* out)
{
    const uint32_t count = VideoWire::PieceCount(size);
    uint32_t received = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t piece = VideoWire::PieceLength(size, i);
        LeastHead h{};
        h.head.flags = 0x90;
        h.head.sequence = sequence;
        h.fragment.frameLength = size;
        h.fragment.pieceCount = static_cast<uint16_t>(count);
        h.fragment.pieceIndex = static_cast<int16_t>(i);
        memcpy(datagram, &h, sizeof h);
        CopyBytes(datagram + sizeof h, frame + i * VideoWire::PIECE_SIZE, piece);

        LeastHead got;
        memcpy(&got, datagram, sizeof got);
        CopyBytes(out + sizeof(VIDEO_RTP_HEAD) +
                      static_cast<uint32_t>(got.fragment.pieceIndex) * VideoWire::PIECE_SIZE,
                  datagram + sizeof got, piece);
        received += piece;
    }
    return received == size ? out[sizeof(VIDEO_RTP_HEAD) + size - 1] : 0;
}

// The library's way for one frame: cut into datagrams, each parsed as
// received and handed to the reassembler.
void CutAndAdd(CVideoReassembler& r, const CVideoPacket::Header& h, const uint8_t* frame,
               uint32_t size, uint8_t (&packet)[VideoWire::MAX_PACKET])
{
    const uint32_t count = VideoWire::PieceCount(size);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t len = CVideoPacket::Build(packet, sizeof packet, h, frame, size, i);
        CVideoPacket::View view;
        if (CVideoPacket::ParseInPlace(packet, len, 0x7F000001, 10000, view))
            r.Add(view);
    }
}

// One round's times, in seconds, of the three ways through the same frames.
struct Round
{
    double packets = 0; // the library's packetiser and reassembly
    double least = 0;   // the least packetiser
    double copies = 0;  // one memcpy of each frame
    double Ratio() const { return packets > 0 ? least / packets : 0.0; }
};

bool Throughput()
{
    printf("packetise and reassemble (frame bytes per second), beside the least any packetiser\n"
           "of this format must do (heads written and read, every byte copied into its datagram\n"
           "and back into its frame, nothing checked) and beside one memcpy of the frame\n");
    printf("%10s %14s %14s %14s %8s %8s   (the median of 11 rounds)\n", "frame", "packets MB/s",
           "least MB/s", "memcpy MB/s", "/least", "/memcpy");
    // The three run next to each other in each round, in turns, and the
    // round whose ratio is the median is shown: a moment of load on this
    // shared machine, or a slow spell of the whole machine, moves neither.
    const int rounds = 11;
    for (uint32_t size : {400u, 4000u, 16000u, 61440u}) {
        std::vector<uint8_t> frame(size);
        for (uint32_t i = 0; i < size; ++i)
            frame[i] = static_cast<uint8_t>(i * 13);
        const uint32_t frames = std::max(200u, 8000000u / size);
        CVideoReassembler r;
        uint8_t packet[VideoWire::MAX_PACKET];
        std::vector<uint8_t> copy(size + sizeof(VIDEO_RTP_HEAD));
        uint16_t sequence = 0;
        auto library = [&] {
            const double t0 = Now();
            for (uint32_t n = 0; n < frames; ++n, ++sequence) {
                CutAndAdd(r, CVideoPacket::Header{sequence, n * 30u, 110, 0}, frame.data(), size,
                          packet);
                while (auto f = r.Pop())
                    g_sink += f->Payload()[f->payloadLength - 1];
            }
            return Now() - t0;
        };
        auto least = [&] {
            const double t0 = Now();
            for (uint32_t n = 0; n < frames; ++n) {
                frame[0] = static_cast<uint8_t>(n);
                g_sink += LeastPacketiser(frame.data(), size, static_cast<uint16_t>(n), packet,
                                          copy.data());
            }
            return Now() - t0;
        };
        auto copies = [&] {
            const double t0 = Now();
            for (uint32_t n = 0; n < frames; ++n) {
                frame[0] = static_cast<uint8_t>(n);
                memcpy(copy.data(), frame.data(), size);
                g_sink += copy[size - 1];
            }
            return Now() - t0;
        };
        {
            // The path measured must hand back the very frame it was given.
            CVideoReassembler check;
            CutAndAdd(check, CVideoPacket::Header{0, 0, 110, 0}, frame.data(), size, packet);
            auto f = check.Pop();
            if (!f || f->payloadLength != size || memcmp(f->Payload(), frame.data(), size) != 0) {
                fprintf(stderr, "dravom_bench: a %u-byte frame did not come back whole\n", size);
                return false;
            }
        }
        std::vector<Round> all(rounds);
        for (int round = 0; round < rounds; ++round) {
            Round& t = all[round];
            if (round % 2 == 0) {
                t.packets = library();
                t.least = least();
            } else {
                t.least = least();
                t.packets = library();
            }
            t.copies = copies();
        }
        std::sort(all.begin(), all.end(),
                  [](const Round& a, const Round& b) { return a.Ratio() < b.Ratio(); });
        const Round& m = all[rounds / 2];
        const double mb = static_cast<double>(size) * frames / 1e6;
        printf("%10u %14.1f %14.1f %14.1f %8.2f %8.2f\n", size, mb / m.packets, mb / m.least,
               mb / m.copies, m.Ratio(), m.copies / m.packets);
        // Around its two copies the library does what its datagrams and its
        // receiver must: each head written in network order and read back with
        // every field checked, the piece checked against its frame, its slot
        // found among 16, repeats recognised, whole frames kept in order and
        // taken back for reuse from any thread. On a processor that costs
        // about what the copies do, so the target is half the least.
        char row[112];
        snprintf(row, sizeof row,
                 "Dravom packetise+reassemble, %u-byte frames (fixed work: checks, slots, order)",
                 size);
        BenchRow(row, mb / m.packets, mb / m.least, "MB/s", ">=", 0.5);
    }
    {
        // Where the time of the largest frame goes: cutting alone, and
        // cutting with parsing, beside the whole path above.
        const uint32_t size = VideoWire::MAX_FRAME;
        std::vector<uint8_t> frame(size, 3);
        uint8_t packet[VideoWire::MAX_PACKET];
        const uint32_t frames = 600;
        const double t0 = Now();
        for (uint32_t n = 0; n < frames; ++n) {
            CVideoPacket::Header h{static_cast<uint16_t>(n), n * 30, 110, 0};
            for (uint32_t i = 0; i < VideoWire::PieceCount(size); ++i)
                g_sink += static_cast<uint32_t>(
                    CVideoPacket::Build(packet, sizeof packet, h, frame.data(), size, i));
        }
        const double t1 = Now();
        for (uint32_t n = 0; n < frames; ++n) {
            CVideoPacket::Header h{static_cast<uint16_t>(n), n * 30, 110, 0};
            for (uint32_t i = 0; i < VideoWire::PieceCount(size); ++i) {
                const size_t len =
                    CVideoPacket::Build(packet, sizeof packet, h, frame.data(), size, i);
                CVideoPacket::View view;
                g_sink += CVideoPacket::ParseInPlace(packet, len, 0, 0, view) ? 1u : 0u;
            }
        }
        const double t2 = Now();
        const double mb = static_cast<double>(size) * frames / 1e6;
        printf("%10u frames: cutting alone %.1f MB/s, cutting and parsing %.1f MB/s\n", size,
               mb / (t1 - t0), mb / (t2 - t1));
    }
    return true;
}

void DeliveredUnderLoss()
{
    printf("\nframes delivered under random datagram loss (2000 frames each)\n");
    printf("%10s %8s %12s\n", "frame", "loss", "delivered");
    for (uint32_t size : {3000u, 8000u, 20000u}) {
        for (int loss : {1, 5}) {
            std::mt19937 rng(99);
            std::vector<uint8_t> frame(size, 7);
            CVideoReassembler r;
            uint8_t packet[VideoWire::MAX_PACKET];
            uint32_t delivered = 0;
            const uint32_t frames = 2000;
            for (uint32_t n = 0; n < frames; ++n) {
                CVideoPacket::Header h{static_cast<uint16_t>(n), n * 30, 110, 0};
                for (uint32_t i = 0; i < VideoWire::PieceCount(size); ++i) {
                    if (static_cast<int>(rng() % 100) < loss)
                        continue;
                    const size_t len =
                        CVideoPacket::Build(packet, sizeof packet, h, frame.data(), size, i);
                    CVideoPacket::View view;
                    if (CVideoPacket::ParseInPlace(packet, len, 0, 0, view))
                        r.Add(view);
                }
                while (r.Pop())
                    ++delivered;
            }
            printf("%10u %7d%% %11.1f%%\n", size, loss, 100.0 * delivered / frames);
        }
    }
}

#ifdef _WIN32
uint64_t Hash(const unsigned char* data, int length)
{
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < length; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    return h ^ static_cast<uint64_t>(length);
}

std::mutex g_lock;
std::map<uint64_t, double> g_sent;
std::vector<double> g_latency;

void __cdecl OnSent(void*, const unsigned char* frame, int length)
{
    const double t = Now();
    std::lock_guard<std::mutex> g(g_lock);
    g_sent[Hash(frame, length)] = t;
}

void __cdecl OnRendered(void*, const unsigned char* frame, int length)
{
    const double t = Now();
    if (length <= 4)
        return;
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_sent.find(Hash(frame + 4, length - 4));
    if (it != g_sent.end())
        g_latency.push_back((t - it->second) * 1000.0);
}

void Latency()
{
    printf("\nframe latency over loopback, engine callback to renderer (176x144, 512 kbit/s)\n");
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "DravomBench";
    RegisterClassA(&wc);
    // The renderer calls back before it paints, so the figure holds for
    // windows that show nothing: without a display (an environment whose
    // virtual display is gone) the windows are message-only.
    HWND windows[2] = {};
    for (HWND& w : windows)
        w = CreateWindowA("DravomBench", "video", WS_OVERLAPPEDWINDOW, 0, 0, 176, 144, nullptr,
                          nullptr, wc.hInstance, nullptr);
    if (!windows[0] || !windows[1]) {
        for (HWND& w : windows) {
            if (w)
                DestroyWindow(w);
            w = CreateWindowA("DravomBench", "video", 0, 0, 0, 176, 144, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
        }
        printf("(no display: the video windows are message-only, nothing is painted)\n");
    }
    HWND local = windows[0], remote = windows[1];
    if (!local || !remote) {
        printf("receiver could not start: no window could be made (error %lu)\n", GetLastError());
        return;
    }
    void* receiver = T_R_StartPreview(1, remote, WM_APP);
    if (!receiver) {
        printf("receiver could not start: no renderer for its window\n");
        return;
    }
    uint16_t port = 0;
    if (!T_R_BindLocalPort(receiver, 1, 2, 0, &port)) {
        printf("receiver could not start: no local port could be bound from 10000 up\n");
        T_R_StopPreview(&receiver);
        return;
    }
    T_R_SetRecord(receiver, 1, nullptr, &OnRendered);
    if (!T_S_StartCapture(0, 0, 1, 512, 176, 144) || !T_S_StartPreview(1, local, WM_APP)) {
        printf("capture could not start\n");
        T_R_StopPreview(&receiver);
        return;
    }
    T_S_SetRecord(1, nullptr, &OnSent);
    T_S_StartSend(1, "127.0.0.1", port);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 4000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(10);
    }
    T_S_StopCapture();
    T_R_StopPreview(&receiver);
    DestroyWindow(local);
    DestroyWindow(remote);
    std::lock_guard<std::mutex> g(g_lock);
    if (g_latency.empty()) {
        printf("no frames arrived\n");
        return;
    }
    std::sort(g_latency.begin(), g_latency.end());
    const size_t n = g_latency.size();
    printf("frames %u of %u, latency ms: median %.1f, 90th %.1f, max %.1f\n",
           static_cast<unsigned>(n), static_cast<unsigned>(g_sent.size()), g_latency[n / 2],
           g_latency[n * 9 / 10], g_latency[n - 1]);
}

#endif

} // namespace

int main()
{
    if (!Throughput())
        return 1;
    DeliveredUnderLoss();
#ifdef _WIN32
    Latency();
#endif
    return 0;
}
