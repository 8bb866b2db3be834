#include "CProgramSettings.h"

#include "ClientLog.h"

CProgramSettings::CProgramSettings(IMeetingWindow* window, IProgramPanes* panes,
                                   CDlgAudioConfig::BINDING audioPage)
    : m_host(window, panes)
{
    m_dialogs.Device().AudioPage().SetBinding(audioPage);
    SetSettingsHost(&m_host);
}

CProgramSettings::~CProgramSettings()
{
    if (GetSettingsHost() == &m_host)
        SetSettingsHost(nullptr);
    m_dialogs.Destroy();
}

bool CProgramSettings::MakesPane(FRAME_PANE pane)
{
    return pane == PANE_DEVICE || pane == PANE_DEVICE_REMOTE || pane == PANE_RECORD_TIMER;
}

CWnd* CProgramSettings::CreatePane(FRAME_PANE pane, CWnd* parent)
{
    switch (pane) {
    case PANE_DEVICE:
        // Both settings dialogs, hidden, with the main window as parent.
        if (!m_dialogs.CreateSettings(parent))
            g_Log.Write(
                0, "<CProgramSettings::CreatePane> the settings dialogs could not be created\n");
        return m_dialogs.Device().GetSafeHwnd() ? &m_dialogs.Device() : nullptr;
    case PANE_DEVICE_REMOTE:
        return m_dialogs.Remote().GetSafeHwnd() ? &m_dialogs.Remote() : nullptr;
    case PANE_RECORD_TIMER:
        // Without parent, hidden.
        if (!m_dialogs.RecordTimer().GetSafeHwnd() && !m_dialogs.CreateRecordTimer())
            return nullptr;
        return &m_dialogs.RecordTimer();
    default:
        return nullptr;
    }
}

bool CProgramSettings::HasDialogs() { return m_dialogs.Device().GetSafeHwnd() != NULL; }

bool CProgramSettings::InitDevices()
{
    if (!HasDialogs())
        return false;
    m_dialogs.InitDevices();
    return true;
}
