#include "CNetsurfFetcher.h"

#include "CNetsurfGuard.h"
#include "NetsurfGlue.h"

#include <wininet.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// What a worker thread and the page's thread share about one fetch.
struct CNetsurfFetcher::JOB
{
    std::mutex lock;
    // request (written before the thread starts)
    std::string url;
    std::string post;
    bool hasPost = false;
    std::string headers; // extra request headers, CRLF separated
    DWORD timeout = 0;
    size_t maxBytes = 0;
    // results
    long code = 0;
    std::vector<std::string> responseHeaders;
    bool headersReady = false;
    std::deque<std::string> chunks;
    std::string redirect;
    std::string error;
    bool finished = false;
    // stopping
    bool aborted = false;
    HINTERNET session = NULL;
};

// The page thread's side of one fetch.
struct CNetsurfFetcher::ITEM
{
    fetch* parent = nullptr;
    std::shared_ptr<JOB> job;
    bool only2xx = false;
    bool started = false;
    bool aborted = false;
    bool locked = false;
    bool headersSent = false;
    bool ended = false;
    DWORD lastTick = 0; // when the server last sent something
};

namespace {
std::wstring Wide(const std::string& utf8)
{
    std::wstring w;
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), NULL, 0);
    if (n > 0) {
        w.resize(n);
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), &w[0], n);
    }
    return w;
}

int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
            out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

const char* TypeOfName(const std::string& path)
{
    static const struct
    {
        const char* ext;
        const char* type;
    } types[] = {{".html", "text/html"},  {".htm", "text/html"}, {".css", "text/css"},
                 {".txt", "text/plain"},  {".gif", "image/gif"}, {".jpg", "image/jpeg"},
                 {".jpeg", "image/jpeg"}, {".bmp", "image/bmp"}, {".ico", "image/x-icon"},
                 {".png", "image/png"},   {".xml", "text/xml"}};
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos) {
        std::string ext = path.substr(dot);
        for (char& c : ext)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        for (const auto& t : types)
            if (ext == t.ext)
                return t.type;
    }
    return "application/octet-stream";
}

void Fail(CNetsurfFetcher::JOB& job, const std::string& text)
{
    std::lock_guard<std::mutex> hold(job.lock);
    if (job.error.empty())
        job.error = text;
}

// Adds a chunk; false once the fetch must stop (aborted or too big).
bool Push(CNetsurfFetcher::JOB& job, const char* data, size_t n, size_t& total)
{
    total += n;
    std::lock_guard<std::mutex> hold(job.lock);
    if (job.aborted)
        return false;
    if (total > job.maxBytes) {
        char text[160];
        snprintf(text, sizeof text, "The page is larger than %u MB and was not loaded.",
                 static_cast<unsigned>(job.maxBytes >> 20));
        job.error = text;
        job.chunks.clear();
        return false;
    }
    job.chunks.emplace_back(data, n);
    return true;
}

void ReadFile(CNetsurfFetcher::JOB& job)
{
    // file:///C:/folder/page.html -> C:\folder\page.html
    std::string path = job.url.substr(5);
    const size_t cut = path.find_first_of("?#");
    if (cut != std::string::npos)
        path.resize(cut);
    if (path.compare(0, 2, "//") == 0) {
        const size_t slash = path.find('/', 2);
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    path = Unescape(path);
    if (path.size() >= 3 && path[0] == '/' && path[2] == ':')
        path.erase(0, 1);
    std::replace(path.begin(), path.end(), '/', '\\');
    const std::wstring wide = Wide(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        Fail(job, "The file " + path + " was not found.");
        return;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        Fail(job, path + " is a folder, not a page.");
        return;
    }
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        Fail(job, "The file " + path + " cannot be read.");
        return;
    }
    {
        std::lock_guard<std::mutex> hold(job.lock);
        job.code = 200;
        job.responseHeaders.push_back(std::string("Content-Type: ") + TypeOfName(path));
        job.headersReady = true;
    }
    std::vector<char> buffer(64 * 1024);
    size_t total = 0;
    DWORD got = 0;
    bool ok = true;
    while (ok && ::ReadFile(file, buffer.data(), (DWORD)buffer.size(), &got, NULL) && got > 0)
        ok = Push(job, buffer.data(), got, total);
    CloseHandle(file);
    std::lock_guard<std::mutex> hold(job.lock);
    job.finished = true;
}

void ReadHttp(CNetsurfFetcher::JOB& job)
{
    URL_COMPONENTSA parts = {};
    char host[256] = "", path[4096] = "", extra[4096] = "";
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof host;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = sizeof path;
    parts.lpszExtraInfo = extra;
    parts.dwExtraInfoLength = sizeof extra;
    if (!InternetCrackUrlA(job.url.c_str(), 0, 0, &parts)) {
        Fail(job, "The address " + job.url + " is not valid.");
        return;
    }
    HINTERNET session = InternetOpenA("Mozilla/4.0 (compatible; Halvern)",
                                      INTERNET_OPEN_TYPE_DIRECT, NULL, NULL, 0);
    if (!session) {
        Fail(job, "The internet functions cannot be started.");
        return;
    }
    {
        std::lock_guard<std::mutex> hold(job.lock);
        if (job.aborted) {
            InternetCloseHandle(session);
            return;
        }
        job.session = session;
    }
    DWORD wait = job.timeout;
    InternetSetOptionA(session, INTERNET_OPTION_CONNECT_TIMEOUT, &wait, sizeof wait);
    InternetSetOptionA(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &wait, sizeof wait);
    InternetSetOptionA(session, INTERNET_OPTION_SEND_TIMEOUT, &wait, sizeof wait);
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    HINTERNET connection =
        InternetConnectA(session, host, parts.nPort, NULL, NULL, INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request = NULL;
    if (connection) {
        const std::string object = std::string(path[0] ? path : "/") + extra;
        DWORD flags = INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_CACHE_WRITE |
                      INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
        if (secure)
            flags |= INTERNET_FLAG_SECURE;
        request = HttpOpenRequestA(connection, job.hasPost ? "POST" : "GET", object.c_str(), NULL,
                                   NULL, NULL, flags, 0);
    }
    std::string headers = job.headers;
    if (job.hasPost)
        headers += "Content-Type: application/x-www-form-urlencoded\r\n";
    const bool sent = request && HttpSendRequestA(request, headers.empty() ? NULL : headers.c_str(),
                                                  (DWORD)headers.size(),
                                                  job.hasPost ? (LPVOID)job.post.data() : NULL,
                                                  job.hasPost ? (DWORD)job.post.size() : 0);
    if (!sent) {
        const DWORD error = GetLastError();
        std::string text = "The server " + std::string(host) + " could not be reached";
        if (error == ERROR_INTERNET_TIMEOUT)
            text = "The server " + std::string(host) + " did not answer in time";
        Fail(job, text + ".");
    } else {
        DWORD code = 0, size = sizeof code;
        HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &code, &size,
                       NULL);
        std::vector<char> raw(16 * 1024);
        size = (DWORD)raw.size();
        if (!HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &size, NULL))
            size = 0;
        std::vector<std::string> lines;
        std::string location;
        const std::string all(raw.data(), size);
        for (size_t at = 0; at < all.size();) {
            size_t end = all.find("\r\n", at);
            if (end == std::string::npos)
                end = all.size();
            if (end > at) {
                const std::string line = all.substr(at, end - at);
                lines.push_back(line);
                if (_strnicmp(line.c_str(), "Location:", 9) == 0) {
                    location = line.substr(9);
                    location.erase(0, location.find_first_not_of(" \t"));
                }
            }
            at = end + 2;
        }
        {
            std::lock_guard<std::mutex> hold(job.lock);
            job.code = (long)code;
            job.responseHeaders = lines;
            job.headersReady = true;
            if (code >= 300 && code < 400 && !location.empty()) {
                job.redirect = location;
                job.finished = true;
            }
        }
        if (job.redirect.empty()) {
            std::vector<char> buffer(64 * 1024);
            size_t total = 0;
            DWORD got = 0;
            bool ok = true;
            for (;;) {
                if (!InternetReadFile(request, buffer.data(), (DWORD)buffer.size(), &got)) {
                    Fail(job, "The connection to " + std::string(host) + " broke off.");
                    break;
                }
                if (got == 0 || !(ok = Push(job, buffer.data(), got, total)))
                    break;
            }
            std::lock_guard<std::mutex> hold(job.lock);
            job.finished = true;
        }
    }
    if (request)
        InternetCloseHandle(request);
    if (connection)
        InternetCloseHandle(connection);
    std::lock_guard<std::mutex> hold(job.lock);
    if (job.session)
        InternetCloseHandle(job.session);
    job.session = NULL;
}

void Work(std::shared_ptr<CNetsurfFetcher::JOB> job)
{
    if (_strnicmp(job->url.c_str(), "file:", 5) == 0)
        ReadFile(*job);
    else
        ReadHttp(*job);
}
} // namespace

bool CNetsurfFetcher::MayLoad(const std::string& url, const std::string& referer)
{
    auto local = [](const std::string& address) {
        return _strnicmp(address.c_str(), "file:", 5) == 0;
    };
    if (referer.empty() || !local(url) || local(referer))
        return true;
    CNetsurfGuard::Log(("HTML engine: the page " + referer + " named the local address " + url +
                        "; it was not loaded (a page from the network loads no local files)")
                           .c_str());
    return false;
}

CNetsurfFetcher& CNetsurfFetcher::Get()
{
    static CNetsurfFetcher fetcher;
    return fetcher;
}

void CNetsurfFetcher::SetLimits(DWORD timeoutMs, size_t maxBytes)
{
    m_timeout = timeoutMs;
    m_maxBytes = maxBytes;
}

void* CNetsurfFetcher::Setup(fetch* parent, const char* url, bool only2xx, const char* post,
                             const char** headers)
{
    if (!url)
        return nullptr;
    ITEM* item = new ITEM;
    item->parent = parent;
    item->only2xx = only2xx;
    item->job = std::make_shared<JOB>();
    item->job->url = url;
    if (post) {
        item->job->post = post;
        item->job->hasPost = true;
    }
    for (int i = 0; headers && headers[i]; ++i)
        item->job->headers += std::string(headers[i]) + "\r\n";
    item->job->timeout = m_timeout;
    item->job->maxBytes = m_maxBytes;
    m_items.push_back(item);
    return item;
}

bool CNetsurfFetcher::Start(void* p)
{
    ITEM* item = static_cast<ITEM*>(p);
    try {
        std::thread(Work, item->job).detach();
    } catch (const std::exception&) {
        return false;
    }
    item->started = true;
    item->lastTick = GetTickCount();
    return true;
}

void CNetsurfFetcher::Abort(void* p)
{
    ITEM* item = static_cast<ITEM*>(p);
    item->aborted = true;
    std::lock_guard<std::mutex> hold(item->job->lock);
    item->job->aborted = true;
    if (item->job->session) {
        // unblocks the worker's wait on the server
        InternetCloseHandle(item->job->session);
        item->job->session = NULL;
    }
}

void CNetsurfFetcher::Free(void* p)
{
    ITEM* item = static_cast<ITEM*>(p);
    m_items.remove(item);
    delete item;
}

void CNetsurfFetcher::Poll()
{
    // The core may abort or free fetches from inside the callbacks: walk a
    // copy, and check each one is still here. What arrived is handed on
    // for a bounded time per poll; the rest waits for the next poll.
    const DWORD start = GetTickCount();
    std::vector<ITEM*> items(m_items.begin(), m_items.end());
    for (ITEM* item : items) {
        if (std::find(m_items.begin(), m_items.end(), item) == m_items.end())
            continue;
        if (item->locked || item->ended)
            continue;
        // an aborted fetch ends here, started or still queued
        if (item->aborted || (item->started && Deliver(*item, start))) {
            item->ended = true;
            nsglue_fetch_done(item->parent); // frees the item through Free()
        }
    }
}

// Hands what arrived to the core; true when the fetch has ended.
bool CNetsurfFetcher::Deliver(ITEM& item, DWORD start)
{
    JOB& job = *item.job;
    std::vector<std::string> headers;
    std::string redirect, error;
    long code = 0;
    bool finished = false, headersNow = false, moreNow = false;
    {
        std::lock_guard<std::mutex> hold(job.lock);
        if (!item.headersSent && job.headersReady) {
            headers.swap(job.responseHeaders);
            code = job.code;
            headersNow = true;
        }
        redirect = job.redirect;
        error = job.error;
        finished = job.finished;
        moreNow = !job.chunks.empty();
    }
    if (headersNow || moreNow)
        item.lastTick = GetTickCount();
    const bool late = GetTickCount() - item.lastTick > m_timeout + 1000;
    if (late && error.empty() && !finished) {
        // the worker still waits: the page is not kept waiting longer
        Abort(&item);
        item.aborted = false;
        char text[128];
        snprintf(text, sizeof text, "The server did not answer within %u seconds.",
                 static_cast<unsigned>(m_timeout / 1000));
        error = text;
    }
    item.locked = true;
    if (headersNow) {
        item.headersSent = true;
        nsglue_fetch_code(item.parent, code);
        for (const std::string& line : headers) {
            nsglue_fetch_header(item.parent, line.data(), line.size());
            if (item.aborted)
                break;
        }
    }
    if (!error.empty()) {
        if (!item.aborted)
            nsglue_fetch_error(item.parent, error.c_str());
        item.locked = false;
        return true;
    }
    if (!redirect.empty()) {
        if (!item.aborted)
            nsglue_fetch_redirect(item.parent, redirect.c_str());
        item.locked = false;
        return true;
    }
    // the body, a chunk at a time while this poll's time lasts
    bool drained = true;
    while (item.headersSent && !item.aborted) {
        std::string chunk;
        {
            std::lock_guard<std::mutex> hold(job.lock);
            if (job.chunks.empty())
                break;
            if (GetTickCount() - start >= POLL_BUDGET_MS) {
                drained = false;
                break;
            }
            chunk.swap(job.chunks.front());
            job.chunks.pop_front();
        }
        nsglue_fetch_data(item.parent, chunk.data(), chunk.size());
    }
    if (drained) {
        // whatever came after the body's last chunk was looked at
        std::lock_guard<std::mutex> hold(job.lock);
        drained = job.chunks.empty();
    }
    const bool done = finished && drained;
    if (done && !item.aborted)
        nsglue_fetch_finished(item.parent);
    item.locked = false;
    return done || item.aborted;
}

extern "C" int nsengine_may_load(const char* url, const char* referer)
{
    try {
        return CNetsurfFetcher::MayLoad(url ? url : "", referer ? referer : "") ? 1 : 0;
    } catch (const std::exception& e) {
        CNetsurfGuard::Log(
            (std::string("HTML engine: a load was refused unchecked: ") + e.what()).c_str());
        return 0;
    }
}

extern "C" void* nsengine_fetch_setup(struct fetch* parent, const char* url, int only2xx,
                                      const char* post, const char** headers)
{
    return CNetsurfFetcher::Get().Setup(parent, url, only2xx != 0, post, headers);
}

extern "C" int nsengine_fetch_start(void* f) { return CNetsurfFetcher::Get().Start(f) ? 1 : 0; }
extern "C" void nsengine_fetch_abort(void* f) { CNetsurfFetcher::Get().Abort(f); }
extern "C" void nsengine_fetch_free(void* f) { CNetsurfFetcher::Get().Free(f); }
extern "C" void nsengine_fetch_poll(void) { CNetsurfFetcher::Get().Poll(); }
