#include "CWebHistory.h"

size_t CWebHistory::RecordLength(const uint8_t* data, size_t length)
{
    if (length < 1 || data[0] < 0x10 || data[0] > 0x2F)
        return 0;
    switch (data[0] & 0x0F) {
    case 0: {
        if (length < 12)
            return 0;
        const size_t n = static_cast<size_t>(data[8]) | static_cast<size_t>(data[9]) << 8;
        return length >= 12 + n ? 12 + n : 0;
    }
    case 1:
    case 2:
    case 3:
        return length >= 8 ? 8 : 0;
    case 4:
        return 1;
    default:
        return 0;
    }
}

void CWebHistory::Take(const uint8_t* records, size_t length)
{
    size_t at = 0;
    while (at < length) {
        const size_t n = RecordLength(records + at, length - at);
        if (n == 0)
            return;
        const uint8_t* r = records + at;
        at += n;
        const int page = r[0] >= 0x20 ? 1 : 0;
        const uint8_t kind = r[0] & 0x0F;
        std::vector<RECORD>& kept = m_pages[page];
        if (kind == 4) {
            kept.clear();
            m_size[page] = 0;
            continue;
        }
        const uint32_t tab = static_cast<uint32_t>(r[4]) | static_cast<uint32_t>(r[5]) << 8 |
                             static_cast<uint32_t>(r[6]) << 16 | static_cast<uint32_t>(r[7]) << 24;
        // a tab's new address replaces its old one; a closed tab goes
        for (size_t i = kept.size(); i-- > 0;) {
            if (kept[i].tab == tab && (kind == 2 || (kind == 0 && kept[i].kind == 0))) {
                m_size[page] -= kept[i].bytes.size();
                kept.erase(kept.begin() + i);
            }
        }
        if (kind == 2)
            continue;
        if (m_size[page] + n > kLimit) {
            kept.clear();
            m_size[page] = 0;
            continue;
        }
        kept.push_back({kind, tab, std::vector<uint8_t>(r, r + n)});
        m_size[page] += n;
    }
}

std::vector<std::vector<uint8_t>> CWebHistory::Payloads() const
{
    std::vector<std::vector<uint8_t>> payloads;
    for (const std::vector<RECORD>& kept : m_pages) {
        std::vector<uint8_t> payload;
        for (const RECORD& r : kept) {
            // a payload stays within one relay message
            if (payload.size() + r.bytes.size() > 32000) {
                payloads.push_back(payload);
                payload.clear();
            }
            payload.insert(payload.end(), r.bytes.begin(), r.bytes.end());
        }
        if (!payload.empty())
            payloads.push_back(payload);
    }
    return payloads;
}
