// Given the paths a server logs and the addresses it is told to listen on,
// we should never log a token, nor anything unprintable, and take numeric
// addresses with a port only.

#include "serve/HttpServer.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    TEST(HttpServerTest, ALoggedPathHidesAnythingLikeAToken)
    {
        const std::string token = "0123456789abcdef0123456789abcdef";
        const std::pair<std::string, std::string> cases[] = {
            {"/answer/" + token, "/answer/\u2026"},
            {"/answer/../" + token, "/answer/\u2026"},
            {"/other/" + token + "/x", "/other/\u2026/x"},
            {"/" + token.substr(0, 15), "/" + token.substr(0, 15)},
            {"/a%0d%0ab", "/a%0d%0ab"},
            {"/a\r\nb c", "/a??b?c"},
            {"/favicon.ico", "/favicon.ico"},
        };
        for (const auto& [path, logged] : cases)
            EXPECT_EQ(loggedPath(path), logged) << path;
        EXPECT_LE(loggedPath(std::string(10000, 'x')).size(), 200U);
    }

    TEST(HttpServerTest, AListenAddressIsNumericWithAPort)
    {
        const auto v4 = listenAddressOf("127.0.0.1:8470");
        ASSERT_TRUE(v4);
        EXPECT_EQ(v4->host, "127.0.0.1");
        EXPECT_EQ(v4->port, 8470);
        EXPECT_FALSE(v4->ipv6);
        const auto v6 = listenAddressOf("[::1]:0");
        ASSERT_TRUE(v6);
        EXPECT_EQ(v6->host, "::1");
        EXPECT_EQ(v6->port, 0);
        EXPECT_TRUE(v6->ipv6);
        for (const char* refused : {"127.0.0.1", "127.0.0.1:", "localhost:8470", "127.0.0.1:65536",
                 "::1:8470", "127.0.0.1:84x0", ":8470"})
            EXPECT_FALSE(listenAddressOf(refused)) << refused;
    }

} // namespace
} // namespace tav
