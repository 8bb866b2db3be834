// The fixture's helpers: the engine factory and loading a page while a window answers.
#include "HtmlEngineFixture.h"

#include "CAnswerProbe.h"

CHtmlEngine* BuiltIn(CHtmlView* view) { return CNetsurfEngine::Factory(view); }

bool HtmlEngine::OpenAnswering(CRecordingView* view, const std::string& url, ANSWERS* answers,
                               DWORD ms)
{
    CAnswerProbe probe;
    view->Navigate2(url.c_str());
    const bool done =
        CTestKit::PumpUntil([&] { return view->Completed(url) && !view->GetBusy(); }, ms);
    answers->count = probe.Answered();
    answers->longestGap = probe.LongestGap();
    answers->longestBusy = probe.LongestBusy();
    return done;
}
