#include "CConnectionAdmission.h"

#include <cstdio>
#include <exception>

#include "CPendingGate.h"

CConnectionAdmission::CConnectionAdmission(const char* portName, const Limits& limits)
    : m_portName(portName), m_limits(limits),
      m_start([](std::function<void()> run) { return std::thread(std::move(run)); })
{}

bool CConnectionAdmission::Let(SOCKET s, uint32_t address, const std::vector<PENDING>& pending)
{
    for (auto it = m_threads.begin(); it != m_threads.end();) {
        if (*it->second) {
            it->first.join();
            it = m_threads.erase(it);
        } else {
            ++it;
        }
    }
    if (m_threads.size() >= m_limits.maxConnections) {
        Refuse(s);
        return false;
    }
    std::vector<uint32_t> addresses;
    addresses.reserve(pending.size());
    for (const PENDING& p : pending)
        addresses.push_back(p.address);
    size_t victim = 0;
    const CPendingGate::Verdict verdict = CPendingGate::Decide(
        addresses, address, m_limits.maxPendingTotal, m_limits.maxPendingPerAddress, &victim);
    if (verdict == CPendingGate::REFUSE) {
        Refuse(s);
        return false;
    }
    if (verdict == CPendingGate::ADMIT_EVICTING) {
        *pending[victim].displaced = true;
        shutdown(pending[victim].socket, SD_BOTH);
        ++m_displaced;
    }
    return true;
}

bool CConnectionAdmission::Serve(SOCKET s, const std::function<void()>& list,
                                 const std::function<void()>& unlist, std::function<void()> serve)
{
    // The connection is listed before its thread runs (under the owner's
    // lock), so that the thread's own removal at its end always finds it.
    try {
        m_threads.reserve(m_threads.size() + 1);
        list();
        auto ended = std::make_shared<std::atomic<bool>>(false);
        // What one connection's work throws ends that connection only; the
        // line says which port and what was dropped with it.
        const std::string portName = m_portName;
        const Log log = m_log;
        std::thread thread = m_start([serve, ended, portName, log] {
            try {
                serve();
            } catch (const std::exception& e) {
                Report(log, portName + ": a connection ended by an error (" + e.what() +
                                "); the request it was serving is dropped");
            } catch (...) {
                Report(log, portName + ": a connection ended by an unknown error; the request "
                                       "it was serving is dropped");
            }
            *ended = true;
        });
        m_threads.emplace_back(std::move(thread), ended);
        return true;
    } catch (const std::exception& e) {
        // No thread to be had: this connection goes, the port goes on.
        Report(m_log,
               m_portName + ": no thread for a new connection (" + e.what() + "); it is closed");
        unlist();
        Refuse(s);
        return false;
    }
}

void CConnectionAdmission::Report(const Log& log, const std::string& line)
{
    if (log)
        log(line);
    else
        fprintf(stderr, "%s\n", line.c_str());
}

void CConnectionAdmission::Refuse(SOCKET s)
{
    ++m_refused;
    if (!m_answer.empty()) {
        // Never waits: the answer fits the empty send buffer, and what the
        // client sent so far is read away, so that the close does not reset
        // the connection under the answer.
        u_long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        char drain[512];
        while (recv(s, drain, sizeof drain, 0) > 0) {}
        send(s, reinterpret_cast<const char*>(m_answer.data()), static_cast<int>(m_answer.size()),
             0);
        shutdown(s, SD_SEND);
        while (recv(s, drain, sizeof drain, 0) > 0) {}
    }
    closesocket(s);
}

std::vector<std::thread> CConnectionAdmission::TakeThreads()
{
    std::vector<std::thread> threads;
    threads.reserve(m_threads.size());
    for (auto& t : m_threads)
        threads.push_back(std::move(t.first));
    m_threads.clear();
    return threads;
}
