#include "CStoreHttp.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

std::string Encoded(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool AllDigits(const std::string& text)
{
    if (text.empty() || text.size() > 10)
        return false;
    for (unsigned char c : text)
        if (!isdigit(c))
            return false;
    return true;
}

} // namespace

std::string CStoreHttp::Address(const std::string& server, uint16_t port, uint32_t roomId,
                                const std::string& storedName, const std::string& fileName)
{
    return "http://" + server + ":" + std::to_string(port) + "/" + std::to_string(roomId) + "/" +
           Encoded(storedName) + "/" + Encoded(fileName);
}

bool CStoreHttp::IsGet(const char* bytes, size_t size)
{
    return bytes && size >= 4 && memcmp(bytes, "GET ", 4) == 0;
}

bool CStoreHttp::IsMethodOtherThanGet(const std::string& head)
{
    const size_t blank = head.find(' ');
    if (blank == std::string::npos || blank == 0 || blank > 16 || head.compare(0, 4, "GET ") == 0)
        return false;
    for (size_t i = 0; i < blank; ++i)
        if (head[i] < 'A' || head[i] > 'Z')
            return false;
    // The path begins at once, after the one blank.
    return blank + 1 < head.size() && head[blank + 1] != ' ';
}

bool CStoreHttp::ParseRequest(const std::string& head, uint32_t* roomId, std::string* storedName)
{
    if (!IsGet(head.data(), head.size()))
        return false;
    const size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    const size_t pathEnd = line.find(' ', 4);
    if (pathEnd == std::string::npos || line.compare(pathEnd + 1, 5, "HTTP/") != 0)
        return false;
    std::string path = line.substr(4, pathEnd - 4);
    path = path.substr(0, path.find_first_of("?#"));
    if (path.size() < 2 || path[0] != '/')
        return false;
    const size_t roomEnd = path.find('/', 1);
    if (roomEnd == std::string::npos)
        return false;
    const size_t nameEnd = path.find('/', roomEnd + 1);
    const std::string room = path.substr(1, roomEnd - 1);
    const std::string name = path.substr(
        roomEnd + 1, nameEnd == std::string::npos ? std::string::npos : nameEnd - roomEnd - 1);
    // Stored names are the store's own numbers, each followed by the key
    // of its address after a dot.
    const size_t dot = name.find('.');
    if (!AllDigits(room) || !AllDigits(name.substr(0, dot)))
        return false;
    if (dot != std::string::npos &&
        (dot + 1 == name.size() || name.size() - dot - 1 > 64 ||
         name.find_first_not_of("0123456789abcdef", dot + 1) != std::string::npos))
        return false;
    const unsigned long long id = std::stoull(room);
    if (id > 0xFFFFFFFFull)
        return false;
    *roomId = static_cast<uint32_t>(id);
    *storedName = name;
    return true;
}

std::string CStoreHttp::ContentType(const std::string& fileName)
{
    const size_t dot = fileName.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (extension == "htm" || extension == "html")
        return "text/html";
    if (extension == "txt")
        return "text/plain";
    if (extension == "jpg" || extension == "jpeg")
        return "image/jpeg";
    if (extension == "gif")
        return "image/gif";
    if (extension == "bmp")
        return "image/bmp";
    return "application/octet-stream";
}

std::string CStoreHttp::ResponseHead(int status, const std::string& type, size_t length)
{
    const char* reason = status == 200   ? "OK"
                         : status == 404 ? "Not Found"
                         : status == 400 ? "Bad Request"
                         : status == 405 ? "Method Not Allowed"
                                         : "Error";
    char line[64];
    snprintf(line, sizeof line, "HTTP/1.0 %d %s\r\n", status, reason);
    return std::string(line) + (status == 405 ? "Allow: GET\r\n" : "") + "Content-Type: " + type +
           "\r\nContent-Length: " + std::to_string(length) +
           "\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n";
}
