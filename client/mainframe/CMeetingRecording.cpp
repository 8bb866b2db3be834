#include "CMeetingRecording.h"

#include "CFrameRecorderLink.h"
#include "IFrameRecorder.h"
#include "CLanguageManager.h"
#include "IMeetingWindow.h"
#include "IBoardRecording.h"
#include "WindowLayout.h"
#include "CUserTable.h"
#include "ClientLog.h"
#include "IFrameCommandTargets.h"
#include "TextIds.h"

#include <cstring>

namespace {
// A name that the file system takes: characters a file name cannot hold
// become '_' (double-byte characters stay whole).
std::string FileNameOf(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = (unsigned char)text[i];
        if (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) {
            out += text[i];
            out += text[++i];
            continue;
        }
        out += (c < 32 || strchr("\\/:*?\"<>|", c)) ? '_' : (char)c;
    }
    return out;
}
} // namespace

CMeetingRecording::CMeetingRecording(const FRAME_COMMAND_CONTEXT& context, IFrameRecorder& recorder)
    : m_ctx(context), m_recorder(&recorder)
{
    if (!m_ctx.programFolder.empty() && m_ctx.programFolder.back() != '\\')
        m_ctx.programFolder += '\\';
    m_recorderLink.reset(new CFrameRecorderLink(m_recorder, &m_recording));
}

CMeetingRecording::~CMeetingRecording() = default;

std::string CMeetingRecording::RecordingsFolder()
{
    const std::string folder = m_ctx.programFolder + "Record\\";
    if (::CreateDirectoryA(folder.c_str(), nullptr))
        return folder;
    if (::GetLastError() != ERROR_ALREADY_EXISTS)
        return std::string();
    // A file of that name is no folder to record into or to show.
    const DWORD attributes = ::GetFileAttributesA(folder.substr(0, folder.size() - 1).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::SetLastError(ERROR_DIRECTORY);
        return std::string();
    }
    return folder;
}

std::string CMeetingRecording::FailureText() const
{
    std::string text = "录制失败";
    if (m_ctx.language)
        m_ctx.language->LoadStringTo(TEXT_RECORDING_FAILED, text);
    return text;
}

std::string CMeetingRecording::RecordingName() const
{
    char name[sizeof m_ctx.login->roomName + 1] = {};
    memcpy(name, m_ctx.login->roomName, sizeof m_ctx.login->roomName);
    return FileNameOf(name);
}

void CMeetingRecording::StartRecording()
{
    if (IsRecording())
        return;
    if (!m_targets) {
        g_Log.Write(0, "<CMeetingRecording::StartRecording> no command targets: not started\n");
        return;
    }
    std::string path;
    // Recordings go into the program's recordings folder unless the user
    // picks another.
    if (!m_targets->AskRecordingPath(m_ctx.host->Owner(), RecordingsFolder() + RecordingName(),
                                     &path))
        return;
    if (!m_recorder->StartRecord(path.c_str())) {
        // The recording stays off and the user learns why.
        m_recorder->StopRecord();
        std::string error = m_recorder->GetErrorMsg();
        if (error.empty())
            error = FailureText();
        g_Log.Write(0, "<CMeetingRecording::StartRecording> %s: %s\n", path.c_str(), error.c_str());
        m_ctx.host->ShowMessage(error.c_str());
        return;
    }
    m_targets->StartRecordTimer(path);
    m_recording = 1;
    m_recorder->SetAudioRecord(true, &CMeetingRecording::OnAudioRecord, this);
    m_targets->RecordVideos(true);
    if (IBoardRecording* board = m_ctx.board)
        board->AnnounceShownDocuments();
    RecordLayoutState(true);
    USER_INFO user = {};
    for (int i = 0; m_ctx.users->GetUserAt(i, &user); ++i) {
        char name[sizeof user.name + 1] = {};
        memcpy(name, user.name, sizeof user.name);
        m_recorder->WriteChatData(name, 1);
        if (user.speakState == SPEAK_SPEAKING)
            m_recorder->AddAudio(user.userId);
    }
    // What the boards show now: a replay starts from them, and what comes
    // later lands on them.
    if (IBoardRecording* board = m_ctx.board)
        board->WriteBoardState(&CMeetingRecording::OnBoardState, this);
    m_targets->RecordSharedPages(Recorder());
}

void CMeetingRecording::StopRecording()
{
    if (!IsRecording())
        return;
    g_Log.Write(0, "stop record\n");
    m_recorder->StopRecord();
    m_recording = 0;
    m_recorder->SetAudioRecord(false, nullptr, nullptr);
    m_targets->RecordVideos(false);
    m_targets->HideRecordTimer();
}

IRecorder& CMeetingRecording::Recorder() { return *m_recorderLink; }

void CMeetingRecording::RecordLayoutState(bool force)
{
    if (!IsRecording())
        return;
    const WINDOW_LAYOUT& l = m_ctx.host->GetLayout();
    const bool fullVideo = l.fullScreenVideo == 1;
    const uint8_t split = (uint8_t)(l.split & 0xFF);
    const uint8_t video = fullVideo || l.displayMode != DISPLAY_DATA_ONLY;
    const uint8_t board = !fullVideo && l.displayMode != DISPLAY_VIDEOS;
    const uint8_t chat = !fullVideo && l.displayMode == DISPLAY_DATA;
    if (force || split != m_toldSplit)
        m_recorder->SplitVideoWnd(m_toldSplit = split);
    if (force || video != m_toldVideo)
        m_recorder->ShowVideoWnd(m_toldVideo = video);
    if (force || board != m_toldBoard)
        m_recorder->ShowBoardWnd(m_toldBoard = board);
    if (force || chat != m_toldChat)
        m_recorder->ShowChatWnd(m_toldChat = chat);
}

int CMeetingRecording::OnAudioRecord(void* context, unsigned long extra, unsigned long,
                                     const void* data, unsigned long length)
{
    CMeetingRecording* self = static_cast<CMeetingRecording*>(context);
    if (self && self->IsRecording() && data && length > 0)
        self->m_recorder->WriteAudioData(data, length, extra);
    return 0;
}

void CMeetingRecording::RecordBoardData(const void* data, size_t length)
{
    m_recorderLink->WriteBoardData(data, length);
}

void CMeetingRecording::OnBoardState(const void* data, size_t length, void* context)
{
    CMeetingRecording* self = static_cast<CMeetingRecording*>(context);
    if (self && data && length > 0)
        self->RecordBoardData(data, length);
}

void CMeetingRecording::RecordDocument(const char* path, uint32_t viewId, uint32_t page)
{
    if (IsRecording() && path && *path)
        m_recorder->WriteFile(path, viewId, page);
}
