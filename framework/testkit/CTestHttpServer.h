#pragma once
#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP server for tests, on 127.0.0.1 and a port of the system's
// choice: each path answers with a given body, a redirect, or never (the
// connection is held open until the server stops). Every connection is
// served on its own thread; Stop() ends them all within a second.
class CTestHttpServer
{
public:
    CTestHttpServer() = default;
    ~CTestHttpServer();
    CTestHttpServer(const CTestHttpServer&) = delete;
    CTestHttpServer& operator=(const CTestHttpServer&) = delete;

    bool Start();
    void Stop();
    uint16_t Port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path
    std::string Url(const std::string& path) const;

    void Serve(const std::string& path, const std::string& type, const std::string& body);
    void Redirect(const std::string& path, const std::string& to);
    void Hang(const std::string& path);
    // Requests seen for the path (its query left out).
    int Requests(const std::string& path) const;

    // A 24-bit BMP of one colour, for the pictures of served pages.
    static std::string SolidBmp(int w, int h, COLORREF c);

private:
    struct ROUTE
    {
        int kind = 0; // 0 body, 1 redirect, 2 never answer
        std::string type;
        std::string body;
    };
    void AcceptLoop();
    void ServeConnection(SOCKET s);

    SOCKET m_listen = INVALID_SOCKET;
    uint16_t m_port = 0;
    HANDLE m_stop = NULL;
    std::thread m_acceptor;
    std::vector<std::thread> m_connections;
    mutable std::mutex m_lock;
    std::map<std::string, ROUTE> m_routes;
    std::map<std::string, int> m_counts;
    bool m_wsa = false;
};
