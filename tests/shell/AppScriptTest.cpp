#include <gtest/gtest.h>

#include <string>

#include "AppScript.h"
#include "TestFolders.h"

using TestFolders::Contains;

// Only web and mail addresses reach the desktop's opener: anything else (local files, scripts,
// words that xdg-open would take for options) is refused before a process is started.
TEST(AppScriptWebAddress, OnlyHttpHttpsAndMailtoAddressesAreHandedOn) {
    const char* refused[] = {"",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "--help",
                             "/usr/bin/xterm",
                             "ftp://example.org/",
                             "httpx://example.org/",
                             "http"};
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(OpenWebAddress(address));
        EXPECT_TRUE(
            Contains(TestFolders::LogText(), std::string("Refused to open the address ") + address))
            << TestFolders::LogText();
    }
}
