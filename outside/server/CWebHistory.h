#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The shared web pages' records a room has seen (co-browsing, kinds 0x20 to
// 0x24, and the presentation board, 0x10 to 0x14), kept so that a
// participant who comes late is shown the tabs and pages open now: every
// record since the last "close every tab" of its page, with only the last
// navigation of each tab. A page's records beyond kLimit bytes are given up
// (late comers then see that page empty).
class CWebHistory
{
public:
    enum : size_t { kLimit = 256u << 10 };

    // One relay payload of web records.
    void Take(const uint8_t* records, size_t length);
    // The kept records, one relay payload per page (empty pages left out).
    std::vector<std::vector<uint8_t>> Payloads() const;

    // The length of the record at data (at most length bytes), 0 when it is
    // cut short or of no web kind.
    static size_t RecordLength(const uint8_t* data, size_t length);

private:
    struct RECORD
    {
        uint8_t kind;
        uint32_t tab;
        std::vector<uint8_t> bytes;
    };
    std::vector<RECORD> m_pages[2]; // board, co-browsing
    size_t m_size[2] = {0, 0};
};
