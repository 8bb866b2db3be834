#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The server's video relay. Every participant who broadcasts gets a UDP
// port of his own, told to him alone over his logged-in connection; his
// video library sends its packets there. Each participant told of that
// broadcast is told a port of his own for it, made for him: his video
// library reports to it once a second (room id, own user id), which binds
// the port to the report's source, and gets the sender's packets from it,
// unchanged, while his last report is less than RECEIVER_TIMEOUT_MS old.
// Knowing a port is what the login proves: a port is never told to anyone
// but its owner, and the ports are the system's free ones, in no order.
class CVideoRelay
{
public:
    // True when userId is logged in to roomId.
    typedef std::function<bool(uint32_t roomId, uint32_t userId)> Directory;

    enum {
        REPORT_LENGTH = 20,
        HEAD_LENGTH = 12,
        EXTENDED_HEAD_LENGTH = 24,
        MAX_DATAGRAM = 1500,
        RECEIVER_TIMEOUT_MS = 5000,
        RECEIVE_BUFFER = 256 * 1024,
        REPORT_BUFFER = 8 * 1024, // a receiver's port takes reports only
        WAIT_MS = 50,
        DRAIN_LIMIT = 256, // datagrams read from one port per round
        MAX_PORTS = 1000,  // senders' and receivers' ports open at once
    };

    struct Counters
    {
        uint64_t received = 0;  // datagrams read
        uint64_t relayed = 0;   // copies sent to receivers
        uint64_t reports = 0;   // receiver reports taken
        uint64_t refused = 0;   // reports of another room or user, packets of a foreign endpoint
        uint64_t malformed = 0; // datagrams that are no video packet
        uint64_t noPort = 0;    // ports asked for beyond MAX_PORTS or not bound
    };

    explicit CVideoRelay(Directory directory, bool loopbackOnly);
    ~CVideoRelay();

    CVideoRelay(const CVideoRelay&) = delete;
    CVideoRelay& operator=(const CVideoRelay&) = delete;

    // The port of userId's video in roomId, opened on first use (0 when no
    // port could be bound). A sender keeps his port until StopSender, which
    // closes his receivers' ports too.
    uint16_t StartSender(uint32_t roomId, uint32_t userId);
    void StopSender(uint32_t userId);
    uint16_t GetSenderPort(uint32_t userId);
    // The port on which receiverId gets senderId's video, opened on first
    // use; 0 when senderId does not broadcast or no port could be had.
    uint16_t ReceiverPort(uint32_t senderId, uint32_t receiverId);
    // Closes every port of receiverId (he left the room).
    void ForgetReceiver(uint32_t receiverId);
    // Receivers of senderId whose port is bound by a report still fresh.
    size_t GetReceiverCount(uint32_t userId);
    size_t GetPortCount();
    Counters GetCounters();

private:
    struct Endpoint
    {
        uint32_t address; // network order
        uint16_t port;    // network order
        bool operator==(const Endpoint& o) const { return address == o.address && port == o.port; }
    };
    struct Receiver
    {
        SOCKET socket = INVALID_SOCKET;
        uint16_t port = 0;
        bool bound = false;
        Endpoint endpoint = {};
        uint32_t lastReport = 0; // tick
    };
    struct Sender
    {
        uint32_t roomId = 0;
        uint32_t userId = 0;
        SOCKET socket = INVALID_SOCKET;
        uint16_t port = 0;
        bool senderKnown = false;
        Endpoint sender = {};
        std::map<uint32_t, Receiver> receivers; // by the receiver's user id
    };
    // One socket the thread waits on: a sender's port (receiverId 0) or a
    // receiver's port of that sender.
    struct Waiting
    {
        uint32_t senderId;
        uint32_t receiverId;
        SOCKET socket;
    };

    void Loop();
    void Handle(const Waiting& at, const uint8_t* data, size_t length, const sockaddr_in& from);
    void HandleReport(const Waiting& at, const uint8_t* data, size_t length,
                      const sockaddr_in& from);
    void Relay(Sender& sender, const uint8_t* data, size_t length);
    // Closes a port by the relay's thread, which may be waiting on it right now (under m_lock).
    void Close(SOCKET s);
    size_t PortCount() const; // under m_lock
    // A receiver's report: its room id and user id.
    static bool ReadReport(const uint8_t* data, size_t length, uint32_t* roomId, uint32_t* userId);
    // The first piece of a frame that carries the sender's own stream id.
    static bool CarriesStreamId(const uint8_t* data, size_t length, uint32_t userId);

    Directory m_directory;
    bool m_loopbackOnly;
    std::atomic<bool> m_running{true};
    std::thread m_thread;

    std::mutex m_lock; // senders and counters
    std::map<uint32_t, std::unique_ptr<Sender>> m_senders;
    std::vector<SOCKET> m_closing;
    Counters m_counters;
};
