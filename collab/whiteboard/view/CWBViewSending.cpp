#include "CWBView.h"

#include "CScopedLock.h"
#include "CWBChange.h"

// Sending: one change record to the settings' callback, and every object of
// the document as add records split below the record size.

namespace {
const UINT kSplitSize = 0x6000;
} // namespace

void CWBView::SendRecord(const std::vector<BYTE>& rec)
{
    if (!m_pSettings || rec.empty())
        return;
    CScopedLock lock(&m_pSettings->lock);
    if (!m_pSettings->Reserve((UINT)rec.size()))
        return;
    memcpy(m_pSettings->pBuffer, rec.data(), rec.size());
    if (m_pSettings->pfnChange)
        m_pSettings->pfnChange(m_pSettings->pChangeContext, this, m_pSettings->pBuffer,
                               (UINT)rec.size());
}

std::vector<std::vector<BYTE>> CWBView::AllObjectRecords()
{
    std::vector<std::vector<BYTE>> records;
    CScopedLock lock(m_doc.GetLock());
    std::vector<BYTE> rec;
    DWORD items = 0;
    CWBChange::BeginAdd(rec);
    for (int p = 0; p < m_doc.GetPageCount() && p <= 0xFF; ++p) {
        CWBPage* page = m_doc.GetPage(p);
        for (POSITION pos = page->GetHeadPosition(); pos;) {
            CDrawObj* obj = page->GetNext(pos);
            UINT size = CWBChange::AddItemSize(obj);
            if (items && rec.size() + size >= kSplitSize) {
                CWBChange::EndAdd(rec, items);
                records.push_back(rec);
                CWBChange::BeginAdd(rec);
                items = 0;
            }
            if (CWBChange::AppendAddItem(rec, p, obj))
                ++items;
        }
    }
    if (CWBChange::EndAdd(rec, items))
        records.push_back(rec);
    return records;
}

void CWBView::SendAllObjects()
{
    if (!m_pSettings)
        return;
    for (const std::vector<BYTE>& r : AllObjectRecords())
        SendRecord(r);
}
