#include "CZxDllCamera.h"
#include "CMediaBinder.h"

#include "CClientSettings.h"
#include "ClientLog.h"
#include "ProcAddress.h"

CZxDllCamera::CZxDllCamera(const char* library)
{
    lstrcpynA(m_library, library, sizeof m_library);
    // From the media folder by its full path, never the current folder.
    const std::string path = CMediaBinder::MediaFile(library);
    m_hLibrary =
        path.empty() ? NULL : ::LoadLibraryExA(path.c_str(), NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (m_hLibrary)
        m_pControl = ProcAddress<PFN_ZX_Control>(m_hLibrary, "ZX_Control");
    if (!m_pControl)
        g_Log.Write(0,
                    "<CZxDllCamera> %s: the camera library or its ZX_Control is missing (error "
                    "%lu): the camera does not move\n",
                    library, ::GetLastError());
}

CZxDllCamera::~CZxDllCamera()
{
    if (m_hLibrary)
        ::FreeLibrary(m_hLibrary);
}

BOOL CZxDllCamera::ZoomIn()
{
    g_Log.Write(0, "<CZxDllCamera::ZoomIn> the camera library %s has no zoom\n", m_library);
    return FALSE;
}

BOOL CZxDllCamera::ZoomOut()
{
    g_Log.Write(0, "<CZxDllCamera::ZoomOut> the camera library %s has no zoom\n", m_library);
    return FALSE;
}

BOOL CZxDllCamera::Call(int command)
{
    if (!m_pControl) {
        g_Log.Write(0, "<CZxDllCamera> no ZX_Control in %s: command %d not done\n", m_library,
                    command);
        return FALSE;
    }
    m_pControl(command, (int)g_Settings.videoCaptureDev);
    return TRUE;
}
