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
        std::thread thread = m_start([serve, ended] {
            serve();
            *ended = true;
        });
        m_threads.emplace_back(std::move(thread), ended);
        return true;
    } catch (const std::exception& e) {
        // No thread to be had: this connection goes, the port goes on.
        const std::string line =
            m_portName + ": no thread for a new connection (" + e.what() + "); it is closed";
        if (m_log)
            m_log(line);
        else
            fprintf(stderr, "%s\n", line.c_str());
        unlist();
        Refuse(s);
        return false;
    }
}

void CConnectionAdmission::Refuse(SOCKET s)
{
    ++m_refused;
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
