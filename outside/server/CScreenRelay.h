#pragma once
#include <winsock2.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "CConnectionAdmission.h"

// The server's application port: the screen-sharing programs of a room meet
// here. A sharer's pictures go to the viewers of the same room that watch
// him (each viewer gets the newest picture; one that falls behind skips
// pictures), and only while his broadcast runs, or to a viewer he let
// control his screen. A viewer's input goes only to the sharers that
// granted him control of their screen, stamped with his id; the server
// tells the relay of each grant and revoke it carries. Only participants
// logged in to the room are taken, each proving it with the session key his
// login was given. Connections are bounded: those that have not said who
// they are (CConnectionAdmission), and all together; one silent for the hello wait
// is closed.
class CScreenRelay
{
public:
    struct Limits
    {
        uint32_t maxConnections = 128; // each has two threads once it said hello
        uint32_t maxPendingTotal = 32;
        uint32_t maxPendingPerAddress = 8;
        uint32_t helloWaitMs = 5000;
        // Connections of one login at once (a program holds a sharer and a
        // viewer connection; room for one of each coming again).
        uint32_t maxPerLogin = 4;
        // A message's body that stops arriving this long is given up with
        // its connection.
        uint32_t bodyWaitMs = 5000;
        // Bytes of pictures being received at once, by one login and in
        // all, counted at their announced size; a picture beyond either
        // ends its connection.
        uint64_t maxReceivingPerLogin = 2ull * 8 * 1024 * 1024;
        uint64_t maxReceiving = 64ull * 1024 * 1024;
    };

    // True when userId is logged in to roomId and that login was given this
    // session key (SCREEN_KEY_SIZE bytes).
    typedef std::function<bool(uint32_t roomId, uint32_t userId, const uint8_t* key)> Directory;
    // True while the participant's screen broadcast runs.
    typedef std::function<bool(uint32_t roomId, uint32_t userId)> Broadcasts;

    // The input (and control notices) waiting for one sharer's program at
    // most; input beyond it is dropped and counted.
    enum : size_t { MAX_QUEUED_INPUTS = 256 };
    // The system's send buffer of each connection.
    enum : int { SEND_BUFFER_BYTES = 64 * 1024 };

    struct Counters
    {
        uint64_t pictures = 0;      // pictures taken from sharers
        uint64_t relayed = 0;       // pictures handed to viewers
        uint64_t withheld = 0;      // pictures of a sharer whose broadcast does not run, for nobody
        uint64_t inputs = 0;        // input messages handed to sharers
        uint64_t refused = 0;       // hellos of no participant, malformed messages
        uint64_t inputsDropped = 0; // input of a viewer no sharer granted control
        uint64_t inputsOverflowed = 0;   // input for a sharer whose queue was full
        uint64_t connectionsRefused = 0; // beyond the bounds, or no thread for them
        uint64_t displaced = 0; // not yet said hello, closed to make room for another address
        uint64_t silent = 0;    // no hello within the wait
        uint64_t overLogin = 0; // hellos of a login that held its connections already
        uint64_t overBytes = 0; // pictures announced beyond the bytes being received
        uint64_t stalled = 0;   // bodies that stopped arriving
    };

    CScreenRelay(Directory directory, Broadcasts broadcasts);
    CScreenRelay(Directory directory, Broadcasts broadcasts, const Limits& limits);
    ~CScreenRelay();

    CScreenRelay(const CScreenRelay&) = delete;
    CScreenRelay& operator=(const CScreenRelay&) = delete;

    // Port 0 takes a free one. Winsock must be started.
    bool Start(uint16_t port, bool loopbackOnly = true);
    void Stop();
    uint16_t GetPort() const { return m_port; }
    Counters GetCounters();
    // Before Start: where a line goes when a connection cannot be served
    // (the standard error without it), and how its reader thread is started.
    void SetLog(CConnectionAdmission::Log log) { m_admission.SetLog(std::move(log)); }
    void SetThreadStarter(CConnectionAdmission::ThreadStarter start)
    {
        m_admission.SetThreadStarter(std::move(start));
    }
    size_t GetViewerCount(uint32_t roomId);

    // The sharer granted (or took back) control of his screen to the viewer;
    // the sharer's program is told at once.
    void SetControl(uint32_t roomId, uint32_t sharerId, uint32_t viewerId, bool granted);
    // Every control that the sharer granted ends (his broadcast stopped).
    void EndControlOf(uint32_t roomId, uint32_t sharerId);
    // Every control naming the participant ends (he left the room).
    void ForgetUser(uint32_t roomId, uint32_t userId);
    bool HasControl(uint32_t roomId, uint32_t sharerId, uint32_t viewerId);

private:
    struct Peer
    {
        SOCKET socket = INVALID_SOCKET;
        uint32_t roomId = 0;
        uint32_t userId = 0;
        uint32_t address = 0;   // IPv4, network byte order
        uint8_t role = 0;       // 0 until its hello was taken
        bool displaced = false; // closed to make room (under m_lock)
        uint8_t key[8] = {};    // the session key of the hello
        uint32_t watchedId = 0; // a viewer's: the sharer it watches
        uint64_t receiving = 0; // bytes announced by the body being read (under m_lock)
        // What waits to be written to the peer: the newest picture, and
        // input messages in order.
        std::mutex lock;
        std::condition_variable signal;
        std::shared_ptr<const std::vector<uint8_t>> picture;
        std::vector<std::vector<uint8_t>> inputs;
        bool closing = false;
        std::thread writer;
    };

    void AcceptLoop();
    void ReadLoop(std::shared_ptr<Peer> peer);
    void WriteLoop(std::shared_ptr<Peer> peer);
    bool Hello(Peer& peer);
    // Reads a message's body of the announced length after its head, the
    // bytes held growing as they come; false when it stops arriving or the
    // bytes being received would pass their bounds.
    bool ReadBody(Peer& peer, std::vector<uint8_t>& message, uint32_t length);
    void Forward(const Peer& from, uint8_t kind, std::vector<uint8_t>& message);
    void Drop(const std::shared_ptr<Peer>& peer);
    // Queues a control notice to the sharer's connections (under m_lock).
    void NotifySharer(uint32_t roomId, uint32_t sharerId, uint32_t viewerId, bool granted);
    // The viewer holds control of the sharer's screen (under m_lock).
    bool Granted(uint32_t roomId, uint32_t sharerId, uint32_t viewerId) const;

    struct Grant
    {
        uint32_t roomId, sharerId, viewerId;
    };

    Directory m_directory;
    Broadcasts m_broadcasts;
    SOCKET m_listener = INVALID_SOCKET;
    uint16_t m_port = 0;
    std::atomic<bool> m_running{false};
    std::thread m_acceptThread;

    Limits m_limits;
    std::mutex m_lock; // peers, threads and counters
    std::vector<std::shared_ptr<Peer>> m_peers;
    // Who is let in, and the reader threads.
    CConnectionAdmission m_admission;
    Counters m_counters;
    std::vector<Grant> m_grants;
    uint64_t m_receiving = 0; // bytes announced by the bodies being read
};
