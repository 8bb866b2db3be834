#include "ScreenRelaySockets.h"

#include <algorithm>

bool ScreenReceiveAll(SOCKET s, void* data, size_t length, const std::function<bool()>& stopped)
{
    char* p = static_cast<char*>(data);
    while (length) {
        if (stopped) {
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(s, &ready);
            timeval wait = {0, 100 * 1000};
            const int state = select(0, &ready, nullptr, nullptr, &wait);
            if (stopped() || state < 0)
                return false;
            if (state == 0)
                continue;
        }
        const int n = recv(s, p, static_cast<int>(std::min<size_t>(length, 1 << 20)), 0);
        if (n <= 0)
            return false;
        p += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool ScreenSendAll(SOCKET s, const void* data, size_t length)
{
    const char* p = static_cast<const char*>(data);
    while (length) {
        const int n = send(s, p, static_cast<int>(std::min<size_t>(length, 1 << 20)), 0);
        if (n <= 0)
            return false;
        p += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}
