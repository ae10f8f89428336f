/*
 * Runs IsWebAddress over a table and expects complete http and https addresses, in either letter
 * case, to pass while other schemes, missing or dash-led hosts, blanks and line breaks fail.
 */
#include <gtest/gtest.h>

#include "Platform/Browser/WebBrowser.h"

TEST(WebBrowserTest, OnlyPlainWebAddressesCountAsWebAddresses)
{
    const struct
    {
        const char* address;
        bool opens;
    } CASES[] = {
        {"https://example.org/privacy", true},
        {"HTTP://example.org", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://-o/x", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"ftp://example.org", false},
    };
    for (const auto& entry : CASES)
    {
        // Names the row, since a failed comparison shows just two booleans.
        SCOPED_TRACE(entry.address);
        EXPECT_EQ(Platform::IsWebAddress(entry.address), entry.opens);
    }
}
