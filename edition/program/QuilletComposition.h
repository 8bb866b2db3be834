#pragma once
#include "EditionOptions.h"
#include "ProgramComposition.h"

class CQuilletAudio;
class CQuilletFrame;

// This edition's options: its whiteboard page and presentation board, the
// browsing addresses that go into a recording, the microphone's level
// painted in the left pane's slider, the device command that asks the
// participant, its audio page (bound once a window exists) and its switch
// of the default printer.
EDITION_OPTIONS QuilletEditionOptions();

// This edition's main window put together through the shared composition
// with the options given (its application's), over audio (null: no devices
// and no audio page of this edition). given: a caller's parts in place of
// the program's own (its options are replaced by edition); composed: as
// ComposeProgramWindow's. Null when the window could not be made.
CQuilletFrame* ComposeQuilletWindow(CQuilletAudio* audio, const EDITION_OPTIONS& edition,
                                    PROGRAM_GIVEN given = PROGRAM_GIVEN(),
                                    std::function<void(const PROGRAM_PARTS&)> composed = nullptr);
