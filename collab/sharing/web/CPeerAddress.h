#pragma once
#include <cstddef>
#include <string>

// What a navigation that another participant's client sent may open here.
// Only web pages are opened: http and https addresses (the file store's
// among them) and the empty page. A file or folder of this computer, a
// network share (which would make this computer log on to a host the
// sender names), a page carried in the address itself and a form posted in
// this user's name are refused. The user's own navigations are not checked.
class CPeerAddress
{
public:
    enum VERDICT {
        OPEN,          // a web page: opened
        LOCAL_FILE,    // file: addresses and drive paths
        NETWORK_SHARE, // \\host\share, //host/share and file://host/share
        NOT_WEB,       // any other kind of address (data:, javascript:, ftp:, ...)
        POST_DATA,     // a web page, but with form data to post
    };

    static VERDICT Check(const std::string& address, size_t postLength);
    // The address as a log line or a notice shows it: control characters
    // replaced, at most 200 characters.
    static std::string Printable(const std::string& address);
    // The verdict's name in the log.
    static const char* Name(VERDICT verdict);
};
