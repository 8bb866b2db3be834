#pragma once
#include <cstdint>
#include <string>

#include "MediaFunctionList.h"

// The recorder library's RV_ exports as the client calls them, bound here
// once with their types: every recording call of the program (main window,
// dispatcher, video windows, settings, the earlier edition's audio and frame)
// goes through this class. A name that is not bound counts as a failed call.
//
// Whether a recording runs is the caller's to check, against the main
// window's recording flag, before it calls anything but StartRecord,
// StopRecord and GetErrorMsg; the library itself refuses every write while
// no recording runs.
class CRecorderCalls
{
public:
    explicit CRecorderCalls(const MEDIA_FUNCTIONS& table = g_MediaFunctions) : m_table(table) {}

    // Starts a recording into path (the second text is empty); false when
    // the library refused it.
    bool StartRecord(const char* path) const;
    void StopRecord() const;
    // The library's text for its current error ("" when it has none).
    std::string GetErrorMsg() const;

    void WriteAudioData(const void* packet, int length, uint32_t sourceId) const;
    void WriteVideoData(const void* frame, int length, uint32_t videoId) const;
    void WriteBoardData(const void* data, int length) const;
    // A shown document's file, embedded once per key pair: the whiteboard
    // view's id and the page number.
    void WriteFile(const char* path, uint32_t viewId, uint32_t page) const;
    // kind 0 a chat line, 1 a participant present or joining, 2 one
    // leaving, 3 a presentation-board address, 4 a co-browsing address.
    void WriteChatData(const char* text, uint32_t kind) const;

    void AddVideo(uint32_t videoId) const;
    void DelVideo(uint32_t videoId) const;
    void MainVideo(uint32_t videoId) const;
    void LastVideo(uint32_t videoId) const;
    void FullVideo(uint32_t videoId, uint8_t flag) const;
    void AddAudio(uint32_t sourceId) const;
    void DelAudio(uint32_t sourceId) const;
    void ShowVideoWnd(uint8_t show) const;
    void ShowBoardWnd(uint8_t show) const;
    void ShowChatWnd(uint8_t show) const;
    void SplitVideoWnd(uint8_t mode) const;

private:
    template <class T>
    T Get(int index) const
    {
        return m_table.Get<T>(index);
    }

    const MEDIA_FUNCTIONS& m_table;
};
