#include "CaskelRecorder.h"

#include "CLogFile.h"
#include "CRecorder.h"

CLogFile& CaskelLog()
{
    static CLogFile* log = new CLogFile(CLogFile::LOG_DEBUGGER, 0);
    return *log;
}

CRecorder& CaskelRecorder()
{
    static CRecorder* recorder = [] {
        CRecorder* r = new CRecorder(&CaskelLog());
        r->SetFlushAge(CRecorder::CUT_OFF_FLUSH_AGE_MS);
        return r;
    }();
    return *recorder;
}
