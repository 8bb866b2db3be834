#pragma once
#include <cstdint>
#include <string>

// The file store's items read over HTTP on the store's own port, so that a
// converted document can be shown by its address on every client that
// reaches the store:
//   GET /<room id>/<stored name>.<key>/<file name> HTTP/1.x
// answers the item's first part, typed by the file name the item was
// created with. The key is the one the store gave the item's creator; the
// file name in the address is for the reader only.
class CStoreHttp
{
public:
    enum : size_t { MAX_HEAD = 8192 };

    // The address of a stored item.
    static std::string Address(const std::string& server, uint16_t port, uint32_t roomId,
                               const std::string& storedName, const std::string& fileName);
    // True when the first bytes of a connection begin an HTTP GET.
    static bool IsGet(const char* bytes, size_t size);
    // True when a head begins with a request line of another method (a
    // word of capitals, a blank, a path and the version).
    static bool IsMethodOtherThanGet(const std::string& head);
    // The room and stored name of a request's head (up to its blank line);
    // false when it is not a GET of an item's address.
    static bool ParseRequest(const std::string& head, uint32_t* roomId, std::string* storedName);
    // The content type of a file by its extension.
    static std::string ContentType(const std::string& fileName);
    // A whole answer's head (status line and headers up to the blank line);
    // 405 names the one method served.
    static std::string ResponseHead(int status, const std::string& type, size_t length);
};
