#pragma once
#include <winsock2.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FrameCommandContext.h"

class CFrameRecorderLink;
class IFrameCommandTargets;
class IFrameRecorder;
class IRecorder;

// The meeting recording: started into a file the user picks (proposed in the
// program's recordings folder under the room's name), fed the room's audio,
// the participants, the windows a replay shows and the boards' records, and
// stopped. The program's composition makes it, over the recorder it made,
// before the panes that write to it and the window that drives it.
class CMeetingRecording
{
public:
    CMeetingRecording(const FRAME_COMMAND_CONTEXT& context, IFrameRecorder& recorder);
    ~CMeetingRecording();

    // The windows the recording starts and stops with (the record timer, the
    // video windows, the shared pages); they must outlive this object. The
    // composition gives them once the panes exist (the panes write to this
    // recording); a recording asked to start before is refused with a log
    // line.
    void SetTargets(IFrameCommandTargets* targets) { m_targets = targets; }

    void StartRecording();
    void StopRecording();
    bool IsRecording() const { return m_recording != 0; }
    // The recorder as the dispatcher and the panes write to it.
    IRecorder& Recorder();
    // The program folder + "Record\", made when missing; empty when it
    // cannot be made.
    std::string RecordingsFolder();
    // Tells the recorder which windows a replay shows and the video split:
    // each value when it changed since it was last told, or always (force).
    // Nothing while no recording runs.
    void RecordLayoutState(bool force);
    // The audio manager's record callback: the room's audio into the
    // recording.
    static int OnAudioRecord(void* context, unsigned long extra, unsigned long userId,
                             const void* data, unsigned long length);
    // The whiteboard's records into the running recording.
    void RecordBoardData(const void* data, size_t length);
    // The whiteboard's state records, to this recording alone (it starts).
    static void OnBoardState(const void* data, size_t length, void* context);
    // A document page's picture as the whiteboard shows it: embedded in the
    // recording under the document's view id and the page, while recording.
    void RecordDocument(const char* path, uint32_t viewId, uint32_t page);

private:
    std::string RecordingName() const;
    // The text shown when the recorder refuses a start without a text of its
    // own.
    std::string FailureText() const;

    FRAME_COMMAND_CONTEXT m_ctx;
    IFrameRecorder* m_recorder;
    IFrameCommandTargets* m_targets = nullptr;
    std::unique_ptr<CFrameRecorderLink> m_recorderLink;

    // Read by the audio manager's thread in the record callback.
    volatile uint32_t m_recording = 0;
    // What the recorder was last told: video, board, chat shown, split count.
    uint8_t m_toldVideo = 0;
    uint8_t m_toldBoard = 0;
    uint8_t m_toldChat = 0;
    uint8_t m_toldSplit = 0;
};
