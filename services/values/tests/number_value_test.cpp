#include "services/values/number_value.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

struct Conversion {
    const char* name;
    kyNumberValue value;
    bool asBool;
    double asDouble;
    int asInt;
    short asShort;
    int asChar;
    unsigned asUInt;
    unsigned short asUShort;
    unsigned asUChar;
};

TEST(NumberValue, ConversionTable)
{
    const Conversion rows[] = {
        {"true", kyNumberValue(true), true, 1.0, 1, 1, 1, 1, 1, 1},
        {"false", kyNumberValue(false), false, 0.0, 0, 0, 0, 0, 0, 0},
        {"-2.7", kyNumberValue(-2.7), true, -2.7, -2, -2, -2, 0, 0, 0},
        {"3e9", kyNumberValue(3e9), true, 3e9, 2147483647, 32767, 127, 3000000000u, 65535, 255},
        {"-3e9", kyNumberValue(-3e9), true, -3e9, -2147483647 - 1, -32768, -128, 0, 0, 0},
        {"5e9", kyNumberValue(5e9), true, 5e9, 2147483647, 32767, 127, 4294967295u, 65535, 255},
        {"nan", kyNumberValue(std::nan("")), true, std::nan(""), 0, 0, 0, 0, 0, 0},
        {"0.0", kyNumberValue(0.0), false, 0.0, 0, 0, 0, 0, 0, 0},
        {"-40000", kyNumberValue(-40000), true, -40000.0, -40000, -32768, -128, 0, 0, 0},
        {"300", kyNumberValue(300), true, 300.0, 300, 300, 127, 300, 300, 255},
        {"char -5", kyNumberValue(char(-5)), true, -5.0, -5, -5, -5, 0, 0, 0},
        {"4000000000u", kyNumberValue(4000000000u), true, 4e9, 2147483647, 32767, 127, 4000000000u, 65535, 255},
        {"70000u", kyNumberValue(70000u), true, 70000.0, 70000, 32767, 127, 70000, 65535, 255},
        {"float", kyNumberValue(0.5f), true, 0.5, 0, 0, 0, 0, 0, 0},
    };
    for (const Conversion& row : rows) {
        SCOPED_TRACE(row.name);
        const kyNumberValue& v = row.value;
        EXPECT_EQ(row.asBool, v.asBool());
        if (std::isnan(row.asDouble)) {
            EXPECT_TRUE(std::isnan(v.asDouble()));
            EXPECT_TRUE(std::isnan(v.asFloat()));
        } else {
            EXPECT_EQ(row.asDouble, v.asDouble());
            EXPECT_EQ(float(row.asDouble), v.asFloat());
        }
        EXPECT_EQ(row.asInt, v.asInt());
        EXPECT_EQ(long(row.asInt), v.asLong());
        EXPECT_EQ(row.asShort, v.asShort());
        EXPECT_EQ(row.asChar, int(v.asChar()));
        EXPECT_EQ(row.asUInt, v.asUInt());
        EXPECT_EQ((unsigned long)row.asUInt, v.asULong());
        EXPECT_EQ(row.asUShort, v.asUShort());
        EXPECT_EQ(row.asUChar, unsigned(v.asUChar()));
    }
}

TEST(NumberValue, TypesAndDescriptions)
{
    EXPECT_EQ(kyNumberValue::Boolean, kyNumberValue(true).type);
    EXPECT_EQ(kyNumberValue::Double, kyNumberValue(1.5f).type);
    EXPECT_EQ(kyNumberValue::Signed, kyNumberValue(short(-1)).type);
    EXPECT_EQ(kyNumberValue::Unsigned, kyNumberValue((unsigned char)200).type);
    EXPECT_EQ(kyNumberValue::Unsigned, kyNumberValue(7ul).type);

    EXPECT_STREQ("false", kyNumberValue(false).description().asUTF8());
    EXPECT_STREQ("0.10000000000000000555", kyNumberValue(0.1).description().asUTF8());
    EXPECT_STREQ("-2147483648", kyNumberValue(-2147483647 - 1).description().asUTF8());
    EXPECT_STREQ("4294967295", kyNumberValue(4294967295u).description().asUTF8());
}

// Descriptions are printed without the wide formatter; they read as the
// wide formatter prints the same directives.
TEST(NumberValue, DescriptionsReadAsTheWideFormatterPrintsThem)
{
    const double reals[] = {0.0, -0.0, 1.0, -1.5, 0.1, 1e-320, 4.9e-324, 1.7976931348623157e308, -123456789.125,
                            HUGE_VAL, -HUGE_VAL, std::nan(""), 3.0f / 7.0f, 1e21, 12345678901234567890.0};
    for (double real : reals) {
        kyString::IString expected;
        expected.format(u"%0.20g", real);
        EXPECT_EQ(kyNumberValue(real).description(), expected) << expected.asUTF8();
    }
    const int integers[] = {0, -1, 7, 2147483647, -2147483647 - 1};
    for (int integer : integers) {
        kyString::IString expected;
        expected.format(u"%ld", long(integer));
        EXPECT_EQ(kyNumberValue(integer).description(), expected);
    }
    const unsigned naturals[] = {0u, 1u, 4294967295u, 65536u};
    for (unsigned natural : naturals) {
        kyString::IString expected;
        expected.format(u"%lu", static_cast<unsigned long>(natural));
        EXPECT_EQ(kyNumberValue(natural).description(), expected);
    }
    EXPECT_EQ(kyNumberValue(true).description(), kyString::IString(u"true"));
}

}  // namespace
