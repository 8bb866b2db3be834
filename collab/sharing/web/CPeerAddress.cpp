#include "CPeerAddress.h"

#include <cctype>

#include "CLogText.h"

namespace {
bool StartsWith(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() ||
            tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

bool IsSlash(char c) { return c == '/' || c == '\\'; }

// The host part after "scheme://": up to the path, query or fragment.
std::string HostAfter(const std::string& address, size_t start)
{
    size_t end = start;
    while (end < address.size() && !IsSlash(address[end]) && address[end] != '?' &&
           address[end] != '#')
        ++end;
    return address.substr(start, end - start);
}
} // namespace

CPeerAddress::VERDICT CPeerAddress::Check(const std::string& address, size_t postLength)
{
    for (char c : address)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return NOT_WEB;
    if (address.size() >= 2 && IsSlash(address[0]) && IsSlash(address[1]))
        return NETWORK_SHARE;
    if (address.size() >= 2 && isalpha(static_cast<unsigned char>(address[0])) &&
        address[1] == ':' && (address.size() == 2 || IsSlash(address[2])))
        return LOCAL_FILE;
    if (StartsWith(address, "file:")) {
        // file://host/share names a share; file:///C:/ and file:/C:/ this computer
        size_t at = 5;
        if (address.size() > at + 1 && IsSlash(address[at]) && IsSlash(address[at + 1])) {
            const std::string host = HostAfter(address, at + 2);
            if (!host.empty() && !StartsWith(host, "localhost") &&
                host.find(':') == std::string::npos)
                return NETWORK_SHARE;
        }
        return LOCAL_FILE;
    }
    size_t hostStart = 0;
    if (StartsWith(address, "http://"))
        hostStart = 7;
    else if (StartsWith(address, "https://"))
        hostStart = 8;
    else if (address == "about:blank")
        return OPEN;
    else
        return NOT_WEB;
    // a web address names its server before anything else
    if (hostStart >= address.size() || IsSlash(address[hostStart]) ||
        HostAfter(address, hostStart).empty())
        return NOT_WEB;
    if (postLength > 0)
        return POST_DATA;
    return OPEN;
}

std::string CPeerAddress::Printable(const std::string& address)
{
    return CLogText::Printable(address);
}

const char* CPeerAddress::Name(VERDICT verdict)
{
    switch (verdict) {
    case OPEN:
        return "a web page";
    case LOCAL_FILE:
        return "a file of this computer";
    case NETWORK_SHARE:
        return "a network share";
    case NOT_WEB:
        return "not a web page";
    case POST_DATA:
        return "form data to post";
    }
    return "?";
}
