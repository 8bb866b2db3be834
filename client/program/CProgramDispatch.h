#pragma once
#include "CServerDispatcher.h"
#include "DispatchTargets.h"
#include "IServerMessageSink.h"

#include <functional>
#include <memory>
#include <vector>

class ICommandLink;

// The dispatcher of the program's main window and the one writer of its
// targets. The composition makes it with the shared values and the window,
// and names the parts that add their panes (the pane set with its sharing
// pages and documents, the window's whiteboard), which the window makes
// after the composition ran; whenever a part made or lost a pane, Refresh
// gathers them all again and makes the dispatcher anew with them, so no
// handler asks for a target at a message. The window hands it every server
// message; once the window closes, no message reaches a pane.
class CProgramDispatch : public IServerMessageSink
{
public:
    // Writes a part's targets (its panes that exist) into the targets.
    using FILL_TARGETS = std::function<void(DISPATCH_TARGETS&)>;

    // shared: the shared values, the log and the window (the panes are
    // left out); link: the command link the dispatcher answers through,
    // owned from here.
    CProgramDispatch(const DISPATCH_TARGETS& shared, std::unique_ptr<ICommandLink> link);
    ~CProgramDispatch() override;

    void AddPart(FILL_TARGETS fill);
    // The targets gathered again from the shared values and every part.
    void Refresh();
    const DISPATCH_TARGETS& Targets() const { return m_targets; }

    bool TakeServerMessage(const void* data, size_t length) override;
    // Only the shared values stay: the panes are no longer reached.
    void WindowClosing() override;

private:
    std::unique_ptr<ICommandLink> m_link;
    DISPATCH_TARGETS m_shared;
    std::vector<FILL_TARGETS> m_parts;
    bool m_closing = false;
    DISPATCH_TARGETS m_targets;
    // Shared with a message in hand, which keeps the targets it began with
    // when a pane is made or lost while it runs.
    std::shared_ptr<CServerDispatcher> m_dispatcher;
};
