// An error text as a caller may log it: one line, no password.
#include <gtest/gtest.h>

#include "platform/network_rules.h"

namespace {

TEST(NetworkRules, SafeError) {
    struct Case {
        const char* name;
        std::string text, password, safe;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing to hide", "Couldn't connect to server", "pw", "Couldn't connect to server"},
        {"one line", "a\r\nb\tc", "", "a  b c"},
        {"the password masked wherever it is", "pw=hunter2, again hunter2", "hunter2", "pw=***, again ***"},
        {"no password, nothing masked", "hunter2", "", "hunter2"},
        {"a password that the mask holds", "a*b", "*", "a***b"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(net::safeerror(c.text, c.password), c.safe);
    }
}

}  // namespace
