#include "CRCViewHost.h"

#include <cstring>

#include "CLogFile.h"
#include "ClientLog.h"
#include "RCShareBlock.h"

CRCViewHost::~CRCViewHost() { CloseMapping(); }

BOOL CRCViewHost::CreateHost(CWnd* parent, UINT id)
{
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), NULL);
    return CreateEx(0, cls, "", WS_CHILD | WS_TABSTOP, 0, 0, 0, 0, parent ? parent->m_hWnd : NULL,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

void CRCViewHost::SetBlock(CRCShareBlock* block, const std::string& blockName, CLogFile* log)
{
    CloseMapping();
    m_block = block;
    m_blockName = blockName;
    m_log = log;
    Clear();
}

bool CRCViewHost::OpenMapping()
{
    if (m_pixels)
        return true;
    if (m_blockName.empty())
        return false;
    const std::string name = CRCShareBlock::ViewMappingName(m_blockName);
    m_mapping = ::OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str());
    if (m_mapping)
        m_pixels = static_cast<const uint32_t*>(
            ::MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, RC_VIEW_MAPPING_SIZE));
    if (!m_pixels) {
        if (m_log)
            m_log->Write(0, "the sharing program's view %s could not be opened (error %lu)\n",
                         name.c_str(), ::GetLastError());
        CloseMapping();
        return false;
    }
    return true;
}

void CRCViewHost::CloseMapping()
{
    if (m_pixels)
        ::UnmapViewOfFile(m_pixels);
    m_pixels = nullptr;
    if (m_mapping)
        ::CloseHandle(m_mapping);
    m_mapping = NULL;
}

void CRCViewHost::Clear()
{
    m_picture.clear();
    m_width = m_height = 0;
    // What the program drew before is not shown again.
    m_shownSerial = m_block ? m_block->ViewSerial() : 0;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CRCViewHost::OnViewDrawn()
{
    if (m_hWnd)
        Invalidate(FALSE);
}

bool CRCViewHost::TakePicture()
{
    if (!m_block || !m_block->IsMapped())
        return false;
    const uint32_t serial = m_block->ViewSerial();
    if (serial == m_shownSerial || (serial & 1) != 0 || !OpenMapping())
        return false;
    const int width = m_block->U16(RC_OFF_VIEW_WIDTH), height = m_block->U16(RC_OFF_VIEW_HEIGHT);
    if (width > RC_VIEW_MAX_WIDTH || height > RC_VIEW_MAX_HEIGHT)
        return false;
    std::vector<uint32_t> copy(static_cast<size_t>(width) * height);
    if (!copy.empty())
        memcpy(copy.data(), m_pixels, copy.size() * sizeof(uint32_t));
    // Drawn anew while it was copied: the next notice brings it whole.
    if (m_block->ViewSerial() != serial)
        return false;
    m_picture.swap(copy);
    m_width = width;
    m_height = height;
    m_shownSerial = serial;
    return true;
}

void CRCViewHost::Paint(HDC dc)
{
    TakePicture();
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    const int w = m_picture.empty() ? 0 : m_width, h = m_picture.empty() ? 0 : m_height;
    if (w > 0 && h > 0) {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        ::SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, m_picture.data(), &bi, DIB_RGB_COLORS);
    }
    // White where the picture does not reach (a view larger than it).
    RECT right = {w, 0, client.right, client.bottom}, below = {0, h, w, client.bottom};
    if (right.right > right.left && right.bottom > right.top)
        ::FillRect(dc, &right, white);
    if (below.right > below.left && below.bottom > below.top)
        ::FillRect(dc, &below, white);
}

HWND CRCViewHost::ProgramView() const
{
    if (!m_block || !m_block->IsMapped())
        return NULL;
    HWND view = m_block->Window(RC_OFF_VIEW_WINDOW);
    return view && ::IsWindow(view) ? view : NULL;
}

void CRCViewHost::PlaceProgramView()
{
    HWND view = ProgramView();
    if (!view || !m_hWnd)
        return;
    RECT here, there;
    ::GetWindowRect(m_hWnd, &here);
    ::GetWindowRect(view, &there);
    if (::EqualRect(&here, &there))
        return;
    // The program's own window stays hidden: it only keeps the size the
    // program draws its view at, and the place its input comes from.
    ::SetWindowPos(view, NULL, here.left, here.top, here.right - here.left, here.bottom - here.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRCViewHost::Forward(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Input that a sharing program put on this display (the pointer it
    // moves may pass over this window) is not the user's.
    if (static_cast<unsigned long>(::GetMessageExtraInfo()) == RC_INJECTED_MARK)
        return;
    HWND view = ProgramView();
    if (!view)
        return;
    PlaceProgramView();
    ::PostMessage(view, message, wParam, lParam);
}

LRESULT CRCViewHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(m_hWnd, &ps);
            Paint(dc);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_GETDLGCODE:
            return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SIZE:
        case WM_MOVE:
        case WM_SHOWWINDOW:
            PlaceProgramView();
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // Keys typed afterwards go to the other screen too.
            ::SetFocus(m_hWnd);
            Forward(message, wParam, lParam);
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MOUSEMOVE:
        case WM_KEYDOWN:
        case WM_KEYUP:
            Forward(message, wParam, lParam);
            return 0;
        default:
            break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    } catch (...) {
        (m_log ? *m_log : g_Log).Write(0, "the screen view: message %u failed\n", message);
        return 0;
    }
}
