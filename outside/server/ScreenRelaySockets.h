#pragma once
// Whole-message reads and writes on the application port's TCP
// connections, used alike by the server's screen relay and the
// screen-sharing program.
#include <winsock2.h>

#include <cstddef>
#include <functional>

// Reads exactly length bytes; false when the connection ends or, with a
// stop test, as soon as it says so (checked every 100 ms: a blocked read
// is not always woken by a shutdown of its socket).
bool ScreenReceiveAll(SOCKET s, void* data, size_t length,
                      const std::function<bool()>& stopped = nullptr);

// Writes all length bytes; false when the connection fails.
bool ScreenSendAll(SOCKET s, const void* data, size_t length);
