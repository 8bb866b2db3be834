#include "HttpGet.h"

#include <windows.h>
#include <wininet.h>

int HttpGet(const std::string& address, std::string* type, std::string* body)
{
    type->clear();
    body->clear();
    HINTERNET session = InternetOpenA("passtest", INTERNET_OPEN_TYPE_DIRECT, NULL, NULL, 0);
    if (!session)
        return 0;
    int status = 0;
    HINTERNET request = InternetOpenUrlA(session, address.c_str(), NULL, 0,
                                         INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
    if (request) {
        DWORD code = 0, size = sizeof code;
        if (HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &code, &size,
                           NULL))
            status = static_cast<int>(code);
        char text[128] = {};
        size = sizeof text;
        if (HttpQueryInfoA(request, HTTP_QUERY_CONTENT_TYPE, text, &size, NULL))
            *type = text;
        char buffer[16384];
        DWORD got = 0;
        while (InternetReadFile(request, buffer, sizeof buffer, &got) && got > 0)
            body->append(buffer, got);
        InternetCloseHandle(request);
    }
    InternetCloseHandle(session);
    return status;
}
