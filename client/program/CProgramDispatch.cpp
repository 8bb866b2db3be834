#include "CProgramDispatch.h"

#include "ICommandLink.h"

#include <utility>

namespace {
DISPATCH_TARGETS WithLink(DISPATCH_TARGETS targets, ICommandLink* link)
{
    targets.link = link;
    return targets;
}
} // namespace

CProgramDispatch::CProgramDispatch(const DISPATCH_TARGETS& shared,
                                   std::unique_ptr<ICommandLink> link)
    : m_link(std::move(link)), m_shared(WithLink(shared, m_link.get()))
{
    Refresh();
}

CProgramDispatch::~CProgramDispatch() = default;

void CProgramDispatch::AddPart(FILL_TARGETS fill)
{
    m_parts.push_back(std::move(fill));
    Refresh();
}

void CProgramDispatch::Refresh()
{
    DISPATCH_TARGETS targets = m_shared;
    if (!m_closing)
        for (const FILL_TARGETS& fill : m_parts)
            fill(targets);
    m_targets = targets;
    m_dispatcher = std::make_shared<CServerDispatcher>(m_targets);
}

bool CProgramDispatch::TakeServerMessage(const void* data, size_t length)
{
    const std::shared_ptr<CServerDispatcher> dispatcher = m_dispatcher;
    return dispatcher->Dispatch(data, length);
}

void CProgramDispatch::WindowClosing()
{
    m_closing = true;
    Refresh();
}
