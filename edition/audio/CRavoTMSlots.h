#pragma once
#include "MediaFunctionList.h"
#include "RavoTMApi.h"

class CQuilletAudio;

// The code both editions share reaches the audio library through the audio
// manager's places of the media table. In this edition those places hold
// RavoTM's counterparts: the functions of the same arguments directly, the
// others through small forwarders (the capture level and the FEC level
// count for the parameter reads, the record tap through the edition's own
// audio control, the session key before the audio join through the stand-in
// library's own export). Places without a counterpart stay empty, and the
// shared code leaves an empty place out.
class CRavoTMSlots
{
public:
    // Fills the audio places of media from ravotm; setSessionKey takes the
    // login's key for the parameter write (null: the place stays empty);
    // audio runs the record tap (may be null: no tap).
    static void Fill(const RAVOTM_FUNCTIONS& ravotm, PFN_RavoTMStandIn_SetSessionKey setSessionKey,
                     CQuilletAudio* audio, MEDIA_FUNCTIONS* media);
};
