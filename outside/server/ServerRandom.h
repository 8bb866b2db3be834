#pragma once
#include <cstddef>
#include <cstdint>

// Fills bytes with random bytes from the system's generator (its fall-back
// the library's), never all zero: keys and names nobody can foretell.
void ServerRandomBytes(uint8_t* bytes, size_t count);
