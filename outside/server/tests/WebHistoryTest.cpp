// What a late comer is shown of the shared web pages: the tabs open now with
// each one's last address, per page, after the last "close every tab".
#include <gtest/gtest.h>

#include "CWebHistory.h"

#include <string>
#include <vector>

namespace {
std::vector<uint8_t> Tab(uint8_t kind, uint32_t tab)
{
    return {kind, 0, 0, 0, uint8_t(tab), uint8_t(tab >> 8), uint8_t(tab >> 16), uint8_t(tab >> 24)};
}

std::vector<uint8_t> Nav(uint8_t kind, uint32_t tab, const std::string& address)
{
    std::vector<uint8_t> r = Tab(kind, tab);
    const uint16_t n = uint16_t(address.size());
    r.insert(r.end(), {uint8_t(n), uint8_t(n >> 8), 0, 0});
    r.insert(r.end(), address.begin(), address.end());
    return r;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> records)
{
    std::vector<uint8_t> all;
    for (const auto& r : records)
        all.insert(all.end(), r.begin(), r.end());
    return all;
}

void Take(CWebHistory& h, const std::vector<uint8_t>& payload)
{
    h.Take(payload.data(), payload.size());
}
} // namespace

TEST(WebHistory, KeepsTheOpenTabsWithTheirLastAddressPerPage)
{
    CWebHistory h;
    // the co-browsing leader: an old tab set, closed, then two tabs
    Take(h, Join({Tab(0x21, 1), Tab(0x23, 1), Nav(0x20, 1, "old")}));
    Take(h, Join({{0x24}, Tab(0x21, 7), Tab(0x23, 7), Nav(0x20, 7, "a")}));
    Take(h, Nav(0x20, 7, "b"));
    Take(h, Join({Tab(0x21, 8), Nav(0x20, 8, "c"), Tab(0x22, 8)}));
    // the board: one tab
    Take(h, Join({{0x14}, Tab(0x11, 3), Tab(0x13, 3), Nav(0x10, 3, "doc")}));

    const auto payloads = h.Payloads();
    ASSERT_EQ(payloads.size(), 2u);
    EXPECT_EQ(payloads[0], Join({Tab(0x11, 3), Tab(0x13, 3), Nav(0x10, 3, "doc")}));
    EXPECT_EQ(payloads[1], Join({Tab(0x21, 7), Tab(0x23, 7), Nav(0x20, 7, "b")}));
}

TEST(WebHistory, AMalformedRunKeepsWhatCameBeforeAndAnOversizedPageIsGivenUp)
{
    CWebHistory h;
    std::vector<uint8_t> cut = Join({Tab(0x21, 1), Nav(0x20, 1, "x")});
    cut.resize(cut.size() - 1); // the address cut short
    Take(h, cut);
    Take(h, {0x35, 1, 2, 3});
    ASSERT_EQ(h.Payloads().size(), 1u);
    EXPECT_EQ(h.Payloads()[0], Tab(0x21, 1));

    // tabs beyond the limit: the page is dropped, not kept half
    for (uint32_t tab = 2; tab < 3 + CWebHistory::kLimit / 1000; ++tab)
        Take(h, Join({Tab(0x21, tab), Nav(0x20, tab, std::string(980, 'a'))}));
    size_t kept = 0;
    for (const auto& p : h.Payloads())
        kept += p.size();
    EXPECT_LE(kept, size_t(CWebHistory::kLimit));
    // and what comes next is kept again
    Take(h, {0x24});
    Take(h, Tab(0x21, 99));
    ASSERT_EQ(h.Payloads().size(), 1u);
    EXPECT_EQ(h.Payloads()[0], Tab(0x21, 99));
}
