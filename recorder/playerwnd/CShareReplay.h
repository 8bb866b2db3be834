#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a recorded co-browsing or presentation-board page shows, rebuilt
// from the page's records as the recording carries them (those its leader
// sent, or received from him): the tabs opened, each with the address it
// last went to, and the tab shown. Records of the other page, and anything
// not understood, end a run without harm.
class CShareReplay
{
public:
    // The most tabs a recording opens here; more are passed over.
    enum : size_t { MAX_TABS = 64 };

    // base: the page's first record kind (the presentation board's or
    // co-browsing's).
    explicit CShareReplay(uint8_t base) : m_base(base) {}

    // Applies one run of records; the bytes it took.
    size_t Apply(const uint8_t* data, size_t length);
    // The address the page shows now: the shown tab's, "" when no tab is
    // shown or it has gone nowhere yet.
    std::string Shown() const;
    size_t TabCount() const { return m_tabs.size(); }
    void Reset();

private:
    struct Tab
    {
        uint32_t id;
        std::string address;
    };
    Tab* Find(uint32_t id);

    uint8_t m_base;
    std::vector<Tab> m_tabs;
    uint32_t m_shown = 0;
};
