#include "ServerRandom.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <random>

void ServerRandomBytes(uint8_t* bytes, size_t count)
{
    if (!bytes || count == 0)
        return;
    do {
        if (BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(count),
                            BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
            std::random_device source;
            for (size_t i = 0; i < count; ++i)
                bytes[i] = static_cast<uint8_t>(source());
        }
    } while (std::all_of(bytes, bytes + count, [](uint8_t b) { return b == 0; }));
}
