#include "RCShareBlock.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "WireReader.h"
#include "WireWriter.h"

namespace {
const size_t BLOCK_SIZE = RC_SHARE_MAPPING_SIZE;
}

uint32_t CRCShareBlock::U32(size_t offset) const
{
    uint32_t v = 0;
    WireReader r(m_view, m_view ? BLOCK_SIZE : 0);
    if (r.Seek(offset))
        r.U32(v);
    return v;
}

uint16_t CRCShareBlock::U16(size_t offset) const
{
    uint16_t v = 0;
    WireReader r(m_view, m_view ? BLOCK_SIZE : 0);
    if (r.Seek(offset))
        r.U16(v);
    return v;
}

uint8_t CRCShareBlock::U8(size_t offset) const
{
    uint8_t v = 0;
    WireReader r(m_view, m_view ? BLOCK_SIZE : 0);
    if (r.Seek(offset))
        r.U8(v);
    return v;
}

HWND CRCShareBlock::Window(size_t offset) const
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(U32(offset)));
}

void CRCShareBlock::SetWindow(size_t offset, HWND window)
{
    SetU32(offset, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)));
}

void CRCShareBlock::SetU32(size_t offset, uint32_t value)
{
    WireWriter w(m_view, m_view ? BLOCK_SIZE : 0);
    if (w.Seek(offset))
        w.U32(value);
}

void CRCShareBlock::SetU16(size_t offset, uint16_t value)
{
    WireWriter w(m_view, m_view ? BLOCK_SIZE : 0);
    if (w.Seek(offset))
        w.U16(value);
}

void CRCShareBlock::SetU8(size_t offset, uint8_t value)
{
    WireWriter w(m_view, m_view ? BLOCK_SIZE : 0);
    if (w.Seek(offset))
        w.U8(value);
}

std::string CRCShareBlock::Text(size_t offset, size_t width) const
{
    char buffer[256] = {};
    WireReader r(m_view, m_view ? BLOCK_SIZE : 0);
    if (width > sizeof buffer || !r.Seek(offset) || !r.Bytes(buffer, width))
        return std::string();
    return std::string(buffer, strnlen(buffer, width));
}

void CRCShareBlock::SetText(size_t offset, size_t width, const char* text)
{
    WireWriter w(m_view, m_view ? BLOCK_SIZE : 0);
    if (!w.Seek(offset))
        return;
    const size_t n = text ? strnlen(text, width - 1) : 0;
    w.Bytes(text, n);
    w.Zeros(width - n);
}

void CRCShareBlock::SetServerAddress(const char* address)
{
    SetText(RC_OFF_SERVER_ADDRESS, sizeof(RC_SHARE_BLOCK::serverAddress), address);
}

std::string CRCShareBlock::GetServerAddress() const
{
    return Text(RC_OFF_SERVER_ADDRESS, sizeof(RC_SHARE_BLOCK::serverAddress));
}

void CRCShareBlock::SetErrorText(const char* text)
{
    SetText(RC_OFF_ERROR_TEXT, sizeof(RC_SHARE_BLOCK::errorText), text);
}

std::string CRCShareBlock::GetErrorText() const
{
    return Text(RC_OFF_ERROR_TEXT, sizeof(RC_SHARE_BLOCK::errorText));
}

uint32_t CRCShareBlock::TakeCommand()
{
    if (!m_view)
        return 0;
    // The slot is 4-byte aligned in every mapping (the view starts on a page).
    volatile LONG* slot = reinterpret_cast<volatile LONG*>(m_view + RC_OFF_COMMAND);
    return static_cast<uint32_t>(::InterlockedExchange(slot, 0));
}

std::string CRCShareBlock::MakeName(uint32_t tickCount)
{
    char name[64];
    snprintf(name, sizeof name, "QuilletRCShareMem%d", static_cast<int>(tickCount));
    return name;
}

void CRCShareBlock::SetSessionKey(const uint8_t* key)
{
    WireWriter w(m_view, m_view ? BLOCK_SIZE : 0);
    if (key && w.Seek(RC_OFF_SESSION_KEY))
        w.Bytes(key, sizeof(RC_SHARE_EXTENSION::sessionKey));
}

void CRCShareBlock::GetSessionKey(uint8_t* key) const
{
    memset(key, 0, sizeof(RC_SHARE_EXTENSION::sessionKey));
    WireReader r(m_view, m_view ? BLOCK_SIZE : 0);
    if (r.Seek(RC_OFF_SESSION_KEY))
        r.Bytes(key, sizeof(RC_SHARE_EXTENSION::sessionKey));
}

void CRCShareBlock::SetBroadcastGrants(const uint32_t* userIds, size_t count)
{
    for (size_t i = 0; i < RC_MAX_BROADCAST_GRANTS; ++i)
        SetU32(RC_OFF_BROADCAST_GRANTS + 4 * i, userIds && i < count ? userIds[i] : 0);
}

bool CRCShareBlock::IsBroadcastGrant(uint32_t userId) const
{
    if (userId == 0)
        return false;
    for (size_t i = 0; i < RC_MAX_BROADCAST_GRANTS; ++i)
        if (U32(RC_OFF_BROADCAST_GRANTS + 4 * i) == userId)
            return true;
    return false;
}

void CRCShareBlock::BeginViewPicture()
{
    if (!m_view)
        return;
    // The serial is 4-byte aligned in every mapping (the view starts on a page).
    volatile LONG* serial = reinterpret_cast<volatile LONG*>(m_view + RC_OFF_VIEW_SERIAL);
    ::InterlockedExchange(serial, (*serial | 1));
}

void CRCShareBlock::EndViewPicture(uint16_t width, uint16_t height)
{
    if (!m_view)
        return;
    SetU16(RC_OFF_VIEW_WIDTH, width);
    SetU16(RC_OFF_VIEW_HEIGHT, height);
    volatile LONG* serial = reinterpret_cast<volatile LONG*>(m_view + RC_OFF_VIEW_SERIAL);
    ::InterlockedExchange(serial, (*serial | 1) + 1);
}

uint32_t CRCShareBlock::ViewSerial() const
{
    if (!m_view)
        return 0;
    volatile LONG* serial = reinterpret_cast<volatile LONG*>(m_view + RC_OFF_VIEW_SERIAL);
    return static_cast<uint32_t>(::InterlockedCompareExchange(serial, 0, 0));
}

std::string CRCShareBlock::ViewMappingName(const std::string& blockName)
{
    return blockName + "View";
}
