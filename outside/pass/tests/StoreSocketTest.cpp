// One connection of the file store's protocol, both ends in this process:
// bytes that are there are taken at once, bytes still to come are waited
// for, parts longer than one system call cross whole, and a raised cancel
// flag stops a read or a write even while bytes keep coming.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "CStoreSocket.h"

namespace {

std::vector<char> Pattern(size_t size, unsigned seed)
{
    std::vector<char> bytes(size);
    uint32_t x = seed * 2654435761u + 7;
    for (char& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<char>(x >> 23);
    }
    return bytes;
}

class StoreSocket : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        WSADATA data;
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    }
    static void TearDownTestSuite() { WSACleanup(); }

    // client: connected by Connect; store: the accepted end, as the store has it.
    void SetUp() override
    {
        SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        ASSERT_NE(INVALID_SOCKET, listener);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof address;
        ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
        ASSERT_EQ(0, listen(listener, 1));
        ASSERT_EQ(0, getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length));
        client.reset(new CStoreSocket);
        client->SetCancel(&clientCancel);
        client->SetStallTimeout(20000);
        ASSERT_TRUE(client->Connect("127.0.0.1", ntohs(address.sin_port), 5000)) << client->Error();
        SOCKET accepted = accept(listener, nullptr, nullptr);
        closesocket(listener);
        ASSERT_NE(INVALID_SOCKET, accepted);
        store.reset(new CStoreSocket(accepted));
        store->SetStallTimeout(20000);
    }

    std::atomic<bool> clientCancel{false};
    std::unique_ptr<CStoreSocket> client, store;
};

TEST_F(StoreSocket, APartLongerThanOneCallCrossesWholeBothWays)
{
    // Odd sizes, several times what one send or receive call moves.
    for (size_t size : {size_t(1), size_t(70001), size_t(3 * 1024 * 1024 + 5)}) {
        SCOPED_TRACE(size);
        const std::vector<char> out = Pattern(size, static_cast<unsigned>(size));
        std::vector<char> in(size, 0), back(size, 0);
        bool sent = false, returned = false;
        std::thread sender([&] { sent = client->SendAll(out.data(), out.size()); });
        EXPECT_TRUE(store->RecvAll(in.data(), in.size())) << store->Error();
        sender.join();
        EXPECT_TRUE(sent) << client->Error();
        EXPECT_TRUE(in == out);
        std::thread returner([&] { returned = store->SendAll(in.data(), in.size()); });
        EXPECT_TRUE(client->RecvAll(back.data(), back.size())) << client->Error();
        returner.join();
        EXPECT_TRUE(returned) << store->Error();
        EXPECT_TRUE(back == out);
    }
}

TEST_F(StoreSocket, AReadOfBytesNotYetSentWaitsForThem)
{
    const std::vector<char> out = Pattern(100000, 3);
    std::vector<char> in(out.size(), 0);
    bool got = false;
    // The read starts on an empty connection (the pause lets it get there
    // first); the bytes follow in pieces, each after a pause of its own.
    std::thread reader([&] { got = store->RecvAll(in.data(), in.size()); });
    for (size_t at = 0; at < out.size(); at += 25000) {
        Sleep(100);
        ASSERT_TRUE(client->SendAll(out.data() + at, 25000)) << client->Error();
    }
    reader.join();
    EXPECT_TRUE(got) << store->Error();
    EXPECT_TRUE(in == out);
}

TEST_F(StoreSocket, AWriteLargerThanTheConnectionHoldsWaitsForTheReader)
{
    // More than the system buffers of both ends hold: the write fills them
    // and then waits until the reader, who starts late, makes room.
    client->SetStallTimeout(5000);
    const std::vector<char> out = Pattern(24 * 1024 * 1024, 6);
    std::vector<char> in(out.size(), 0);
    bool sent = false;
    std::thread sender([&] { sent = client->SendAll(out.data(), out.size()); });
    Sleep(300);
    EXPECT_TRUE(store->RecvAll(in.data(), in.size())) << store->Error();
    sender.join();
    EXPECT_TRUE(sent) << client->Error();
    EXPECT_TRUE(in == out);
}

TEST_F(StoreSocket, ARaisedCancelStopsAReadWhoseBytesAreThere)
{
    const std::vector<char> out = Pattern(5000, 4);
    ASSERT_TRUE(store->SendAll(out.data(), out.size())) << store->Error();
    // The bytes are all there once a first one can be read.
    char first = 0;
    ASSERT_TRUE(client->Peek(&first, 1)) << client->Error();
    clientCancel = true;
    std::vector<char> in(out.size(), 0);
    EXPECT_FALSE(client->RecvAll(in.data(), in.size()));
    EXPECT_EQ("stopped", client->Error());
    EXPECT_EQ(std::vector<char>(out.size(), 0), in);
    // Nothing was taken: with the flag down they are all read.
    clientCancel = false;
    EXPECT_TRUE(client->RecvAll(in.data(), in.size()));
    EXPECT_TRUE(in == out);
}

TEST_F(StoreSocket, ARaisedCancelStopsAWriteTheSocketWouldTake)
{
    clientCancel = true;
    const std::vector<char> out = Pattern(5000, 5);
    EXPECT_FALSE(client->SendAll(out.data(), out.size()));
    EXPECT_EQ("stopped", client->Error());
    // Nothing went: the store end's first bytes are the ones sent after.
    clientCancel = false;
    const char marker[4] = {'m', 'a', 'r', 'k'};
    ASSERT_TRUE(client->SendAll(marker, sizeof marker));
    char in[4] = {};
    ASSERT_TRUE(store->RecvAll(in, sizeof in)) << store->Error();
    EXPECT_EQ(0, memcmp(marker, in, sizeof in));
}

} // namespace
