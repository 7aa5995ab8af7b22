#include "foundation/core/error.h"
#include "foundation/strings/istring.h"

#include <gtest/gtest.h>

#include <string>

using kyString::IString;
using kyUtil::Error;

TEST(Error, NoMessageDiffersFromAnEmptyMessage)
{
    Error success;
    Error emptyFormat(0, "");
    Error nullFormat(0, static_cast<const char*>(nullptr));
    Error emptyText(0, IString());
    EXPECT_EQ(success.message(), nullptr);
    EXPECT_EQ(emptyFormat.message(), nullptr);
    EXPECT_TRUE(success == emptyFormat);
    EXPECT_TRUE(success == nullFormat);
    ASSERT_NE(emptyText.message(), nullptr);
    EXPECT_TRUE(success != emptyText);
    EXPECT_STREQ(success.messageAsChar(), "");

    // A non-empty format always creates a message, even one that formats to
    // nothing.
    Error formatsEmpty(0, "%s", "");
    ASSERT_NE(formatsEmpty.message(), nullptr);
    EXPECT_TRUE(formatsEmpty.message()->isEmpty());
}

TEST(Error, EqualityComparesCodesAndTexts)
{
    struct Case {
        Error a, b;
        bool equal;
    };
    const Case cases[] = {
        {Error(1, "a"), Error(1, "a"), true},  {Error(1, "a"), Error(1, "b"), false},
        {Error(1, "a"), Error(2, "a"), false}, {Error(1, "a"), Error(1), false},
        {Error(1, u"a"), Error(1, "a"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.messageAsChar() << " vs " << c.b.messageAsChar();
}

TEST(Error, CopiesOwnTheirMessages)
{
    Error* source = new Error(3, "lost %d", 3);
    Error copy(*source);
    delete source;
    EXPECT_EQ(copy.code(), 3);
    EXPECT_STREQ(copy.messageAsChar(), "lost 3");

    Error assigned;
    assigned = copy;
    assigned = assigned;  // self-assignment keeps the value
    assigned.swap(assigned);
    EXPECT_TRUE(assigned == copy);
}

TEST(Error, MessagesFollowTheFormatRule)
{
    EXPECT_STREQ(Error(2, "%S: program not found.", u"convert").messageAsChar(), "convert: program not found.");
    EXPECT_STREQ(Error(2, u"%S: program not found.", u"convert").messageAsChar(), "convert: program not found.");
    EXPECT_STREQ(Error(1, "[%c]", 'x').messageAsChar(), "[x]");
    EXPECT_STREQ(Error(1, u"%s and %d", "narrow", 5).messageAsChar(), "narrow and 5");
}

TEST(Error, IsThrownAndCaughtByReference)
{
    try {
        throw Error(0, "Bad time string");
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), 0);
        EXPECT_STREQ(e.messageAsChar(), "Bad time string");
    }
}
