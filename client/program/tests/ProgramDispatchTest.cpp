// The program's dispatcher gathers its targets from the parts the
// composition named, every time one of them says they changed, and reaches
// no pane once the window closes.
#include <gtest/gtest.h>

#include "CFrameCommandLink.h"
#include "CProgramDispatch.h"
#include "CUserTable.h"
#include "ClientLog.h"
#include "ServerWire.h"
#include "IChatPane.h"
#include "WireWriter.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
// A chat pane that keeps its notices.
struct NoticeChat : IChatPane
{
    void AddSystemNotice(const char* text) override { notices.push_back(text); }
    void AddRecipient(uint32_t) override {}
    void RemoveRecipient(uint32_t) override {}
    void SelectEveryone() override {}
    void OnChatReceived(uint32_t, uint32_t, uint32_t, const char*, size_t) override {}
    std::vector<std::string> notices;
};

// A participant's join (2050) by id and name.
std::vector<unsigned char> Join(uint32_t id, const char* name)
{
    std::vector<unsigned char> m(32, 0);
    WireWriter w(m.data(), m.size());
    w.U16(2050);
    m[4] = (unsigned char)id;
    strcpy(reinterpret_cast<char*>(m.data() + 8), name);
    return m;
}
} // namespace

TEST(ProgramDispatch, TheTargetsFollowThePartsUntilTheWindowCloses)
{
    CUserTable users;
    LOGIN_INFO login = {};
    login.userId = 1;
    users.AddUser(1, "alice", 0);
    DISPATCH_TARGETS shared;
    shared.users = &users;
    shared.login = &login;
    shared.log = &g_Log;
    CProgramDispatch dispatch(shared, std::unique_ptr<ICommandLink>(new CFrameCommandLink));
    EXPECT_NE(nullptr, dispatch.Targets().link) << "the link it owns";

    NoticeChat chat;
    IChatPane* made = nullptr; // the chat pane once "made"
    dispatch.AddPart([&](DISPATCH_TARGETS& t) { t.chat = made; });
    int filled = 0;
    dispatch.AddPart([&](DISPATCH_TARGETS&) { ++filled; });
    EXPECT_EQ(1, filled) << "a part named is gathered at once";

    // Before the pane exists its part of a join is left out.
    EXPECT_TRUE(dispatch.TakeServerMessage(Join(8, "bob").data(), 32));
    EXPECT_TRUE(chat.notices.empty());
    // Made and gathered: the next join reaches it.
    made = &chat;
    dispatch.Refresh();
    EXPECT_EQ(&chat, static_cast<NoticeChat*>(dispatch.Targets().chat));
    EXPECT_TRUE(dispatch.TakeServerMessage(Join(9, "carol").data(), 32));
    ASSERT_EQ(1u, chat.notices.size());
    EXPECT_NE(std::string::npos, chat.notices[0].find("carol"));

    // The window closes: the panes are out of reach for good, the shared
    // values stay.
    dispatch.WindowClosing();
    dispatch.Refresh();
    EXPECT_EQ(nullptr, dispatch.Targets().chat);
    EXPECT_EQ(&users, dispatch.Targets().users);
    EXPECT_TRUE(dispatch.TakeServerMessage(Join(10, "dave").data(), 32));
    EXPECT_EQ(1u, chat.notices.size());
    USER_INFO dave = {};
    EXPECT_TRUE(users.GetUser(10, &dave));
}
