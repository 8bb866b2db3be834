#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CServerText.h"
#include "CUserTable.h"
#include "MeetingState.h"

namespace {
// "张三" in code page 936.
const char kZhang[] = "\xD5\xC5";
} // namespace

// A field the server cut inside a double-byte character, or never ended,
// keeps only whole characters inside its own size.
TEST(ServerText, AFieldEndsInsideItselfWithWholeCharacters)
{
    struct Case
    {
        const char* what;
        std::string field; // the field's bytes (its size)
        std::string text;
    } cases[] = {
        {"ended", std::string("ab\0zz", 5), "ab"},
        {"whole characters to the end", std::string("ab") + kZhang, std::string("ab") + kZhang},
        {"cut after a lead byte", std::string("ab") + kZhang + "\xC8", std::string("ab") + kZhang},
        {"a lead byte before the terminator", std::string("a\xC8\0b", 4), "a"},
        {"only a lead byte", "\xC8", ""},
        {"a trail byte that looks like a lead", std::string(kZhang) + kZhang,
         std::string(kZhang) + kZhang},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.text, CServerText::Take(c.field.data(), c.field.size()));
        // Terminated in a field one byte longer: the same text, zeros behind.
        std::vector<char> field(c.field.begin(), c.field.end());
        field.push_back('x');
        CServerText::Terminate(field.data(), field.size());
        EXPECT_EQ(c.text, std::string(field.data()));
        for (size_t i = c.text.size(); i < field.size(); ++i)
            EXPECT_EQ(0, field[i]) << i;
    }
}

// A name of 20 bytes cut by the server in the middle of its last character
// and a bulletin of 80 bytes without terminator reach the table and the
// record without the half character; no vote text runs into the next field.
TEST(ServerText, NamesAndTheMeetingStateKeepWholeCharacters)
{
    // Twelve characters, 24 bytes, for a field of 23 bytes and its end.
    std::string name;
    for (int i = 0; i < 12; ++i)
        name += kZhang;
    CUserTable users;
    users.AddUser(7, name.c_str(), 2);
    char shown[32] = {};
    ASSERT_TRUE(users.GetUserName(7, shown));
    EXPECT_EQ(name.substr(0, 22), shown);

    std::vector<uint8_t> bytes(MEETING_STATE_SIZE, 0);
    MEETING_STATE raw;
    memset(&raw, 'x', sizeof raw);
    // The bulletin's 80 bytes are 39 characters and a lead byte.
    std::string bulletin;
    for (int i = 0; i < 40; ++i)
        bulletin += kZhang;
    memcpy(raw.bulletin, bulletin.data(), sizeof raw.bulletin);
    memcpy(bytes.data(), &raw, sizeof raw);
    MEETING_STATE s;
    ASSERT_TRUE(CMeetingState::Read(bytes.data(), bytes.size(), s));
    EXPECT_EQ(bulletin.substr(0, 78), s.bulletin);
    EXPECT_EQ(std::string(29, 'x'), s.title);
    EXPECT_EQ(std::string(39, 'x'), s.items[4]);
    EXPECT_EQ(std::string(23, 'x'), s.initiator);
}
