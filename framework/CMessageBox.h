#pragma once
#include <winsock2.h> // before windows.h
#include <windows.h>

#include <string>
#include <vector>

// The framework's message box: a dialog of its own rather than the system's,
// so that its buttons speak the program's language (the system's box speaks
// the system's, whatever language the program shows) and the box is made as
// large as its text needs, measured in the very font it is drawn in. It has
// no close button: a button of its own answers it, and Escape answers
// Cancel, or OK where there is no Cancel, or No where there is neither.
class CMessageBox
{
public:
    // The label of a button (IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE,
    // IDYES, IDNO, IDTRYAGAIN, IDCONTINUE), or for 0 the caption of a box
    // shown without one. An empty answer keeps the framework's own text.
    typedef std::string (*TEXT_SOURCE)(UINT what);
    // Where every box takes its texts from; returns the previous source.
    static TEXT_SOURCE SetTextSource(TEXT_SOURCE source);

    struct BUTTON
    {
        int id;
        std::string label;
    };

    // nType: the MB_ flags of the system's box (buttons, icon, default
    // button, top-most and foreground).
    CMessageBox(LPCSTR text, LPCSTR caption, UINT type);

    // Shows the box modally over owner (none: the active window of the
    // thread's owner-less boxes); the id of the button chosen, 0 when the
    // box could not be made.
    int Show(HWND owner);

    const std::string& GetCaption() const { return m_caption; }
    const std::vector<BUTTON>& GetButtons() const { return m_buttons; }
    int GetDefaultButton() const { return m_defaultId; }
    // The answer Escape gives.
    int GetEscapeAnswer() const;

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog(HWND dialog);
    INT_PTR OnCommand(HWND dialog, int id);
    // The text, drawn as it was measured.
    BOOL DrawLabel(const DRAWITEMSTRUCT* item) const;
    bool HasButton(int id) const;

    std::string m_text;
    // The width the text is wrapped and drawn at; its label is wider by a
    // slack for the ink that runs past the measured width.
    int m_textWidth = 0;
    std::string m_caption;
    UINT m_type;
    std::vector<BUTTON> m_buttons;
    int m_defaultId = IDOK;
    HWND m_owner = nullptr;
};
