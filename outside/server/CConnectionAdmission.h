#pragma once
#include <winsock2.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Who of the connections accepted on one port is served, each on a thread
// of its own: at most maxConnections at once, and of those that have not
// yet said who they are (no login, no hello, no first request) only what
// CPendingGate lets in, a fresh address taking the place of the oldest of
// the address holding the most. A connection refused, or one for which no
// thread can be started, is closed at once and counted while the port goes
// on; a failed thread start is also logged, and so is an error that ends a
// connection's work (the port goes on). The threads that ended are
// joined as new connections come, the rest by TakeThreads at the end.
//
// Every member is called under the owner's lock (the one its connection
// threads take to unlist themselves), except the constructor and
// SetThreadStarter, which come before the port opens.
class CConnectionAdmission
{
public:
    struct Limits
    {
        uint32_t maxConnections = 64;
        uint32_t maxPendingTotal = 32;
        uint32_t maxPendingPerAddress = 8;
    };
    // Starts a thread that runs the function; throws std::system_error (or
    // std::bad_alloc) when none can be had, as std::thread does.
    typedef std::function<std::thread(std::function<void()>)> ThreadStarter;
    typedef std::function<void(const std::string&)> Log;

    // portName names the port in log lines; without a log they go to the
    // standard error.
    CConnectionAdmission(const char* portName, const Limits& limits);
    void SetLimits(const Limits& limits) { m_limits = limits; }
    void SetLog(Log log) { m_log = std::move(log); }
    // The line goes to the log, or to the standard error without one.
    static void Report(const Log& log, const std::string& line);
    void SetThreadStarter(ThreadStarter start) { m_start = std::move(start); }
    // Bytes written to a refused connection before it is closed (none: it
    // is closed at once), so that its program can tell why.
    void SetRefusalAnswer(std::vector<uint8_t> bytes) { m_answer = std::move(bytes); }

    // Lets the new connection in and serves it with serve on a thread of its
    // own, or refuses it. open: the port's connections, each with a socket,
    // an address (IPv4) and a displaced flag; connection: the new one, put
    // in open while it is served; isPending tells those of open that have
    // not said who they are. A displaced one is shut down (its own thread
    // then takes it away). admitted, when given, is called once the
    // connection is let in, before its thread starts (to number it).
    // Refused: closed and counted, and false.
    template <class Connection, class IsPending>
    bool Admit(std::vector<std::shared_ptr<Connection>>& open,
               const std::shared_ptr<Connection>& connection, IsPending isPending,
               std::function<void()> serve, const std::function<void()>& admitted = nullptr)
    {
        std::vector<PENDING> pending;
        for (const std::shared_ptr<Connection>& other : open)
            if (!other->displaced && isPending(*other))
                pending.push_back({other->socket, other->address, &other->displaced});
        if (!Let(connection->socket, connection->address, pending))
            return false;
        if (admitted)
            admitted();
        return Serve(
            connection->socket, [&] { open.push_back(connection); },
            [&] { open.erase(std::remove(open.begin(), open.end(), connection), open.end()); },
            std::move(serve));
    }

    // The threads not yet joined, taken away to be joined outside the
    // owner's lock once every connection was shut down.
    std::vector<std::thread> TakeThreads();

    uint64_t Refused() const { return m_refused; }     // beyond the bounds, or no thread
    uint64_t Displaced() const { return m_displaced; } // closed to make room for another address

private:
    struct PENDING
    {
        SOCKET socket;
        uint32_t address;
        bool* displaced;
    };

    // Joins the threads that ended, then applies the bounds; displaces a
    // pending connection where the gate says so. Refused: closed, counted.
    bool Let(SOCKET s, uint32_t address, const std::vector<PENDING>& pending);
    // Lists the connection and starts its thread; when no thread can be
    // had, logs it, unlists and closes it, and counts it refused.
    bool Serve(SOCKET s, const std::function<void()>& list, const std::function<void()>& unlist,
               std::function<void()> serve);
    void Refuse(SOCKET s);

    std::string m_portName;
    Limits m_limits;
    Log m_log;
    ThreadStarter m_start;
    std::vector<uint8_t> m_answer;
    // Threads with their end flags.
    std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> m_threads;
    uint64_t m_refused = 0;
    uint64_t m_displaced = 0;
};
