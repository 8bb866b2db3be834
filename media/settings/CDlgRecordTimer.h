#pragma once
#include "CLangDialog.h"

#include <ctime>
#include <string>

// Shows how long the meeting recording has run; "完成" hides it and stops
// the recording. Created hidden with the main window, shown per recording;
// its texts come from the language files.
class CDlgRecordTimer : public CLangDialog
{
public:
    CDlgRecordTimer(CWnd* parent = nullptr);

    BOOL Create(CWnd* parent);
    // Called right after the recorder started: the clock starts from now,
    // and the size shown follows the file at path.
    void Start(const std::string& path = std::string());
    // The elapsed-time text: total minutes and seconds ("62:5").
    static std::string FormatElapsed(long seconds);
    // The size text: whole kilobytes rounded up ("5k") below a megabyte,
    // else megabytes with one decimal ("2.1M").
    static std::string FormatSize(unsigned long long bytes);
    // One tick of the clock (the dialog's timer calls it every second).
    void Tick();

    // The clock the dialog reads, for tests.
    void SetClock(time_t (*now)()) { m_now = now; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    time_t (*m_now)();
    time_t m_start = 0;
    std::string m_time;
    std::string m_size = "5k";
    std::string m_path;
};
