#include "CTestHttpServer.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cstdio>

CTestHttpServer::~CTestHttpServer() { Stop(); }

bool CTestHttpServer::Start()
{
    WSADATA wsa;
    if (!m_wsa && WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return false;
    m_wsa = true;
    m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_listen == INVALID_SOCKET)
        return false;
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    int len = sizeof addr;
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(m_listen, 16) != 0 ||
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        closesocket(m_listen);
        m_listen = INVALID_SOCKET;
        return false;
    }
    m_port = ntohs(addr.sin_port);
    m_stop = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_acceptor = std::thread([this] { AcceptLoop(); });
    return true;
}

void CTestHttpServer::Stop()
{
    if (m_stop)
        SetEvent(m_stop);
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (std::thread& t : m_connections)
        if (t.joinable())
            t.join();
    m_connections.clear();
    if (m_listen != INVALID_SOCKET) {
        closesocket(m_listen);
        m_listen = INVALID_SOCKET;
    }
    if (m_stop) {
        CloseHandle(m_stop);
        m_stop = NULL;
    }
    if (m_wsa) {
        WSACleanup();
        m_wsa = false;
    }
}

std::string CTestHttpServer::Url(const std::string& path) const
{
    char head[64];
    snprintf(head, sizeof head, "http://127.0.0.1:%u", static_cast<unsigned>(m_port));
    return head + path;
}

void CTestHttpServer::Serve(const std::string& path, const std::string& type,
                            const std::string& body)
{
    std::lock_guard<std::mutex> hold(m_lock);
    ROUTE& r = m_routes[path];
    r.kind = 0;
    r.type = type;
    r.body = body;
}

void CTestHttpServer::Redirect(const std::string& path, const std::string& to)
{
    std::lock_guard<std::mutex> hold(m_lock);
    ROUTE& r = m_routes[path];
    r.kind = 1;
    r.body = to;
}

void CTestHttpServer::Hang(const std::string& path)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_routes[path].kind = 2;
}

int CTestHttpServer::Requests(const std::string& path) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_counts.find(path);
    return it == m_counts.end() ? 0 : it->second;
}

void CTestHttpServer::AcceptLoop()
{
    while (WaitForSingleObject(m_stop, 0) == WAIT_TIMEOUT) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(m_listen, &set);
        timeval wait = {0, 100 * 1000};
        if (select(0, &set, NULL, NULL, &wait) <= 0)
            continue;
        SOCKET s = accept(m_listen, NULL, NULL);
        if (s == INVALID_SOCKET)
            continue;
        m_connections.emplace_back([this, s] { ServeConnection(s); });
    }
}

void CTestHttpServer::ServeConnection(SOCKET s)
{
    // the request head, read within a few seconds
    std::string request;
    const DWORD start = GetTickCount();
    while (request.find("\r\n\r\n") == std::string::npos && GetTickCount() - start < 5000 &&
           WaitForSingleObject(m_stop, 0) == WAIT_TIMEOUT) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        timeval wait = {0, 100 * 1000};
        if (select(0, &set, NULL, NULL, &wait) <= 0)
            continue;
        char buffer[4096];
        const int got = recv(s, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, got);
    }
    std::string path = "/";
    const size_t sp = request.find(' ');
    if (sp != std::string::npos) {
        const size_t end = request.find_first_of(" ?", sp + 1);
        path = request.substr(sp + 1, end == std::string::npos ? std::string::npos : end - sp - 1);
    }
    ROUTE route;
    bool found = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_counts[path];
        auto it = m_routes.find(path);
        if (it != m_routes.end()) {
            route = it->second;
            found = true;
        }
    }
    std::string answer;
    if (!found) {
        answer = "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 9\r\n"
                 "Connection: close\r\n\r\nnot found";
    } else if (route.kind == 1) {
        answer = "HTTP/1.1 302 Found\r\nLocation: " + route.body +
                 "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else if (route.kind == 2) {
        WaitForSingleObject(m_stop, INFINITE); // holds the connection, answers nothing
    } else {
        char head[256];
        snprintf(head, sizeof head,
                 "HTTP/1.1 200 OK\r\nContent-Type: %s\r\nContent-Length: %u\r\n"
                 "Connection: close\r\n\r\n",
                 route.type.c_str(), static_cast<unsigned>(route.body.size()));
        answer = head + route.body;
    }
    size_t sent = 0;
    while (sent < answer.size() && WaitForSingleObject(m_stop, 0) == WAIT_TIMEOUT) {
        const int n = send(s, answer.data() + sent,
                           static_cast<int>(std::min<size_t>(answer.size() - sent, 65536)), 0);
        if (n <= 0)
            break;
        sent += n;
    }
    shutdown(s, SD_SEND);
    closesocket(s);
}

std::string CTestHttpServer::SolidBmp(int w, int h, COLORREF c)
{
    const int row = (w * 3 + 3) & ~3;
    const uint32_t size = 54 + row * h;
    std::string b(size, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char* p = &b[54 + y * row + x * 3];
            p[0] = static_cast<char>(GetBValue(c));
            p[1] = static_cast<char>(GetGValue(c));
            p[2] = static_cast<char>(GetRValue(c));
        }
    return b;
}
