#pragma once
#include "mmreg.h"

typedef UINT MMRESULT;
#define MMSYSERR_NOERROR 0
#define MMSYSERR_NOTSUPPORTED 8

// The mixer as the echo canceller's front end names it: its volume controls
// (CVolumeIn, CVolumeOut) take a mixer interface whose calls pass these
// records by pointer. The host-native build opens no mixer (standin/ has the
// controls), so the records are declared only; the handles are opaque and
// the line types are those the volume control chooses an output line from.
struct HMIXER__;
typedef HMIXER__* HMIXER;
struct HMIXEROBJ__;
typedef HMIXEROBJ__* HMIXEROBJ;
struct tagMIXERCAPSA;
typedef tagMIXERCAPSA MIXERCAPSA;
struct tagMIXERLINEA;
typedef tagMIXERLINEA MIXERLINEA;
struct tagMIXERCONTROLA;
typedef tagMIXERCONTROLA MIXERCONTROLA;
struct tagMIXERLINECONTROLSA;
typedef tagMIXERLINECONTROLSA MIXERLINECONTROLSA;
struct tMIXERCONTROLDETAILS;
typedef tMIXERCONTROLDETAILS MIXERCONTROLDETAILS;
struct tagMIXERCONTROLDETAILS_LISTTEXTA;
typedef tagMIXERCONTROLDETAILS_LISTTEXTA MIXERCONTROLDETAILS_LISTTEXTA;

#define MIXERLINE_COMPONENTTYPE_DST_SPEAKERS 0x0004u
#define MIXERLINE_COMPONENTTYPE_SRC_DIGITAL 0x1001u
#define MIXERLINE_COMPONENTTYPE_SRC_LINE 0x1002u
#define MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE 0x1003u
#define MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER 0x1004u
#define MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC 0x1005u
#define MIXERLINE_COMPONENTTYPE_SRC_TELEPHONE 0x1006u
#define MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT 0x1008u
#define MIXERLINE_COMPONENTTYPE_SRC_ANALOG 0x100Au
