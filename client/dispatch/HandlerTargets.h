#pragma once

#include "DispatchTargets.h"

class CDispatchValue;

// What the handlers reach, every target there: the dispatcher makes it once
// from its DISPATCH_TARGETS, with a CMissingPart for each target the program
// did not name, so a handler calls its targets without asking first.
struct HANDLER_TARGETS
{
    CUserTable& users;
    LOGIN_INFO& login;
    const CDispatchValue& meetingLocked;
    const CDispatchValue& freeFileSending;

    // Null: the built-in texts, no developer log.
    const CLanguageManager* language;
    CLogFile* log;

    IMainWindow& mainWindow;
    ILeftPane& leftPane;
    IChatPane& chat;
    IVotePane& votes;
    IVideoWall& videoWall;
    IVideoLibrary& video;
    IAudioSources& audio;
    IDeviceDialog& device;
    IRemoteDeviceDialog& remoteDevice;
    ICameraPanel& camera;
    IRecorder& recorder;
    IWhiteboard& whiteboard;
    IWebSharePane& presentation;
    IWebSharePane& browsing;
    IScreenShare& screen;
    IDocumentList& meetingDocs;
    IDocumentList& files;
    IDocumentList& diskDocs;
    INetDiskPage& netDisk;
    IFileReceiver& fileReceiver;
    ICommandLink& link;
};
