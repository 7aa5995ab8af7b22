#include "foundation/core/guid.h"

#include <gtest/gtest.h>

using kyOS::Guid;
using kyString::CString;

TEST(Guid, CreatedIdentifiersAreRandomVersion4AndRoundTrip)
{
    Guid a;
    Guid b;
    ASSERT_TRUE(a.create());
    ASSERT_TRUE(b.create());
    EXPECT_TRUE(a.isSet());
    EXPECT_NE(Guid::compare(a, b), 0);

    const CString text = a.toCString();
    ASSERT_EQ(text.length(), 35u);
    EXPECT_EQ(text[13], '4');                                  // version nibble
    EXPECT_NE(CString("89ab").find(text[18]), CString::npos);  // variant bits 10

    Guid back;
    EXPECT_TRUE(back.fromCString(text));
    EXPECT_EQ(Guid::compare(a, back), 0);
}

TEST(Guid, TextForm)
{
    Guid g;
    g.words[0] = 0x0123abcd;
    g.words[3] = 0xffffffff;
    EXPECT_STREQ(g.toCString().asChar(), "0123abcd-00000000-00000000-ffffffff");
    EXPECT_STREQ(Guid().toCString().asChar(), "00000000-00000000-00000000-00000000");

    Guid cleared;
    EXPECT_TRUE(cleared.fromCString("00000000-00000000-00000000-00000000"));
    EXPECT_FALSE(cleared.isSet());
}

TEST(Guid, MalformedTextGivesAClearedIdentifier)
{
    const char* bad[] = {
        "",
        "0123abcd-00000000-00000000-fffffff",    // 34 characters
        "0123abcd-00000000-00000000-ffffffff0",  // 36 characters
        "0123abcg-00000000-00000000-ffffffff",   // not hexadecimal
        "0123abc-d00000000-00000000-ffffffff",   // dash moved by one
        "0123abcd-0000000 -00000000-ffffffff",   // short word
        "0123abcd- 0000000-00000000-ffffffff",   // leading space
        "0123abcd-+0000000-00000000-ffffffff",   // sign
        "0123abcd-0x000000-00000000-ffffffff",   // prefix
    };
    for (const char* text : bad) {
        Guid g;
        g.create();
        EXPECT_FALSE(g.fromCString(text)) << text;
        EXPECT_FALSE(g.isSet()) << text;
    }
}

TEST(Guid, AssignIfUnsetAndCompare)
{
    Guid set;
    set.words[0] = 1;
    Guid other;
    other.words[0] = 2;
    Guid target;
    EXPECT_TRUE(target.assignIfUnset(set));
    EXPECT_FALSE(target.assignIfUnset(other));
    EXPECT_EQ(Guid::compare(target, set), 0);

    // Bytes compare in memory order as unsigned values.
    Guid low;
    Guid high;
    reinterpret_cast<unsigned char*>(low.words)[0] = 0x7f;
    reinterpret_cast<unsigned char*>(high.words)[0] = 0x80;
    EXPECT_EQ(Guid::compare(low, high), -1);
    EXPECT_EQ(Guid::compare(high, low), 1);
}
