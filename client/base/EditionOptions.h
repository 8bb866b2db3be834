#pragma once

class CSkinSlider;
class CWBMeetingFrame;
class CWebShareFrame;
class IAudioPageBinding;

// What one edition of the client does otherwise than the other, in one
// record: the program gives it to its application object, which hands it to
// the composition of the main window; each part is given the fields it
// reads. A field left empty keeps the shared behaviour.
struct EDITION_OPTIONS
{
    // The whiteboard page's frame, new'ed; none: the shared frame.
    CWBMeetingFrame* (*makeWhiteboardFrame)() = nullptr;
    // The presentation board's frame, new'ed; none: the shared frame.
    CWebShareFrame* (*makeShareBoard)() = nullptr;
    // Told every address a browsing view goes to; none: nobody is told.
    void (*recordNavigation)(const char* address) = nullptr;
    // Paints the microphone's input level (percent) on the left pane's
    // slider within its range; none: the pane's own meter shows it.
    void (*paintMicLevel)(CSkinSlider& slider, int level, int lower, int upper) = nullptr;
    // Whether the video window's device command asks the window's
    // participant for his settings, also on the own window (no: the own
    // window opens the local settings).
    bool deviceCommandAsksParticipant = false;
    // The audio page's binding to the audio engine once there is one (null
    // until then); none: the page works through the audio manager.
    IAudioPageBinding* (*audioPageBinding)() = nullptr;
    // Installs the virtual printer on the first run, non-zero on success;
    // none: the step is left for a later start (the log says so).
    int (*installVirtualPrinter)() = nullptr;
    // Makes a printer the system's default: non-zero and *done non-zero on
    // success; none: no print reaches the virtual printer (the log says so).
    int (*switchDefaultPrinter)(const char* printer, int* done) = nullptr;
};
