#include "CShareReplay.h"

#include "WebNotice.h"

CShareReplay::Tab* CShareReplay::Find(uint32_t id)
{
    for (Tab& tab : m_tabs)
        if (tab.id == id)
            return &tab;
    return nullptr;
}

size_t CShareReplay::Apply(const uint8_t* data, size_t length)
{
    size_t used = 0;
    WEB_RECORD record;
    while (data && used < length && CWebNotice::Next(data + used, length - used, m_base, record)) {
        used += record.size;
        Tab* tab = Find(record.tabId);
        switch (record.step) {
        case WEB_NAVIGATE: {
            NAV_FIELDS nav;
            if (tab && CWebNotice::ParseNav(record.nav, record.navLength, nav))
                tab->address = nav.address;
            break;
        }
        case WEB_OPEN:
            if (!tab && record.tabId && m_tabs.size() < MAX_TABS)
                m_tabs.push_back(Tab{record.tabId, std::string()});
            break;
        case WEB_CLOSE:
            if (tab) {
                m_tabs.erase(m_tabs.begin() + (tab - m_tabs.data()));
                // The strip shows the last tab left.
                if (m_shown == record.tabId)
                    m_shown = m_tabs.empty() ? 0 : m_tabs.back().id;
            }
            break;
        case WEB_ACTIVATE:
            if (tab)
                m_shown = record.tabId;
            break;
        case WEB_CLOSE_ALL:
            Reset();
            break;
        default:
            break;
        }
    }
    return used;
}

std::string CShareReplay::Shown() const
{
    for (const Tab& tab : m_tabs)
        if (tab.id == m_shown)
            return tab.address;
    return std::string();
}

void CShareReplay::Reset()
{
    m_tabs.clear();
    m_shown = 0;
}
