#include "CZxDllCamera.h"
#include "CMediaBinder.h"

#include "CClientSettings.h"

CZxDllCamera::CZxDllCamera(const char* library)
{
    // From the media folder by its full path, never the current folder.
    const std::string path = CMediaBinder::MediaFile(library);
    m_hLibrary =
        path.empty() ? NULL : ::LoadLibraryExA(path.c_str(), NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (m_hLibrary)
        m_pControl = (PFN_ZX_Control)::GetProcAddress(m_hLibrary, "ZX_Control");
}

CZxDllCamera::~CZxDllCamera()
{
    if (m_hLibrary)
        ::FreeLibrary(m_hLibrary);
}

BOOL CZxDllCamera::Call(int command)
{
    if (!m_pControl)
        return FALSE;
    m_pControl(command, (int)g_Settings.videoCaptureDev);
    return TRUE;
}
