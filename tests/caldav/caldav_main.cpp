// The CalDAV tests need Debian's radicale; without it they end with ctest's "skipped" status
// (77) and say why, instead of failing. Listing the tests works without it.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/caldav/servers.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests) && !caldavtest::radicaleinstalled()) {
        std::fprintf(stderr, "radicale is not installed (apt-get install radicale): the CalDAV tests are skipped\n");
        return 77;
    }
    return RUN_ALL_TESTS();
}
