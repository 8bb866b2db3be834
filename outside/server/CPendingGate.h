#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Who may hold a connection that has not yet said who it is (no login, no
// hello, no first request): at most perAddress such connections from one
// address, and total over the whole port. When the total is reached, a
// connection from an address that holds fewer than some other address
// takes the place of the oldest pending connection of the address holding
// the most; so connections held open from a few addresses (or from many,
// one each) never keep a fresh address out, and nobody holds more than
// perAddress.
class CPendingGate
{
public:
    enum Verdict {
        ADMIT,          // there is room
        ADMIT_EVICTING, // admitted; the pending connection at *victim is closed
        REFUSE,         // closed at once
    };

    // pending: the addresses (IPv4, any byte order) of the pending
    // connections, oldest first; address: the new connection's.
    static Verdict Decide(const std::vector<uint32_t>& pending, uint32_t address, uint32_t total,
                          uint32_t perAddress, size_t* victim);
};
