/*
 * Checks PropertyBag as an ordered store of named values: what write keeps or drops, how the typed
 * reads convert, and how a bag passes through JSON and back. Keys match without regard to case,
 * and a value equal to the default given with it is not stored, so a reader has to supply the same
 * default to get it back. The typed reads return an empty optional when a stored value does not
 * convert or lies outside the given range, and the default when the key is absent.
 */
#include "controls/common/property_bag.h"

#include <gtest/gtest.h>

#include <limits>

TEST(PropertyBag, NamesIgnoreCaseAndKeepFirstOrder)
{
    PropertyBag bag;
    bag.write("Text", "abc", QString());
    bag.write("Enter_Type", 2, 0);
    // A second write under another spelling replaces the value but keeps the first spelling and
    // place.
    bag.write("TEXT", "xyz", QString());
    EXPECT_EQ(bag.names(), (QStringList{"Text", "Enter_Type"}));
    EXPECT_EQ(bag.read("text").toString(), "xyz");
    EXPECT_EQ(bag.readInteger("enter_type", 0, 0, 3), 2);
}

TEST(PropertyBag, ValuesEqualToTheirDefaultAreOmitted)
{
    PropertyBag bag;
    bag.write("Negatives", true, true);
    // An int 50 and a double 50.0 count as equal, so the number's type does not decide whether it
    // is stored.
    bag.write("MinWidth1", 50, 50.0);
    bag.write("Splitter_Width", 100);  // no default: always stored
    bag.write("Label2_Caption", "Label1(1)", "Label1");
    EXPECT_EQ(bag.names(), (QStringList{"Splitter_Width", "Label2_Caption"}));
    // Writing the default later removes a stored value.
    bag.write("label2_caption", "Label1", "Label1");
    EXPECT_FALSE(bag.contains("Label2_Caption"));
    EXPECT_EQ(bag.readString("Label2_Caption", "Label1"), QStringLiteral("Label1"));
}

TEST(PropertyBag, JsonRoundTripKeepsOrderAndValues)
{
    PropertyBag bag;
    bag.write("Text", QStringLiteral("Δοκιμή \"1\""));
    bag.write("Enabled", false);
    bag.write("Number", -0.00001);
    // 0x8000000F is 2147483663, above the largest 32-bit int, so the round trip has to keep 64-bit
    // values.
    bag.write("BackColor", qint64(0x8000000F));
    bag.write("Enter_Type", 1);
    QString error;
    const auto back = PropertyBag::fromJson(bag.toJson(), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, bag);
    EXPECT_EQ(back->names(), bag.names());
    EXPECT_EQ(back->readString("Text", {}), QStringLiteral("Δοκιμή \"1\""));
    EXPECT_EQ(back->readBool("Enabled", true), false);
    EXPECT_EQ(back->readDouble("Number", 0), -0.00001);
    EXPECT_EQ(back->readInteger("BackColor", 0, 0, 0xFFFFFFFFLL), 0x8000000FLL);
}

TEST(PropertyBag, JsonNumbersAreFixedWithPoint)
{
    PropertyBag bag;
    bag.write("Number", 0.00001);
    bag.write("Big", 1e21);
    bag.write("Text", QStringLiteral("a\"b\\c"));
    const QByteArray json = bag.toJson();
    // The closing brace is part of the searched text so that extra digits after the number would
    // fail the check.
    EXPECT_TRUE(json.contains("\"value\": 0.00001}")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"value\": 1000000000000000000000}")) << json.toStdString();
    EXPECT_FALSE(json.contains("e-")) << json.toStdString();
    const auto back = PropertyBag::fromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->readDouble("Number", 0), 0.00001);
    EXPECT_EQ(back->readString("Text", {}), QStringLiteral("a\"b\\c"));
    EXPECT_TRUE(PropertyBag::fromJson(PropertyBag().toJson()));
}

TEST(PropertyBag, MalformedJsonIsRefusedWithAReason)
{
    // In turn: no text, an unclosed object, an object in place of the list, an entry without a
    // name, one without a value, and a value that is itself a list.
    for (const char* json : {"", "{", "{\"Text\":1}", "[{\"value\":1}]", "[{\"name\":\"a\"}]",
                             "[{\"name\":\"a\",\"value\":[1]}]"}) {
        // Declared inside the loop so that a reason left by one text cannot pass for the next.
        QString error;
        EXPECT_FALSE(PropertyBag::fromJson(json, &error)) << json;
        EXPECT_FALSE(error.isEmpty()) << json;
    }
}

TEST(PropertyBag, TypedReadsConvertOrRefuse)
{
    PropertyBag bag;
    bag.write("Flag", QStringLiteral("True"));
    bag.write("Width", QStringLiteral("12.5"));
    bag.write("Letters", QStringLiteral("abc"));
    bag.write("Big", 70000);
    bag.write("Comma", QStringLiteral("12,5"));
    EXPECT_EQ(bag.readBool("Flag", false), true);
    EXPECT_EQ(bag.readDouble("Width", 0), 12.5);
    EXPECT_EQ(bag.readInteger("Width", 0, -32768, 32767), 12);  // ties to even
    EXPECT_FALSE(bag.readDouble("Letters", 0));
    EXPECT_FALSE(bag.readBool("Letters", false));
    // 70000 lies above 32767: the read gives nothing rather than the nearest limit.
    EXPECT_FALSE(bag.readInteger("Big", 0, -32768, 32767));
    EXPECT_FALSE(bag.readDouble("Comma", 0));
    EXPECT_EQ(bag.readInteger("Absent", 50, 0, 100), 50);
}

// Removals leave the order of the other keys alone, also once the bag has tidied
// its storage; a key written again after its removal goes to the end.
TEST(PropertyBag, RemovalsKeepTheOrderOfTheOtherKeys)
{
    PropertyBag bag;
    QStringList expected;
    for (int i = 0; i < 100; ++i)
        bag.write(QStringLiteral("Key%1").arg(i), i);
    for (int i = 0; i < 100; i += 2)
        bag.remove(QStringLiteral("KEY%1").arg(i));
    for (int i = 1; i < 100; i += 2)
        expected << QStringLiteral("Key%1").arg(i);
    EXPECT_EQ(bag.names(), expected);
    EXPECT_EQ(bag.size(), 50);
    // Key0 was removed above, so this counts as a new key and takes the new spelling as well as
    // the last place.
    bag.write(QStringLiteral("key0"), 7);
    expected << QStringLiteral("key0");
    EXPECT_EQ(bag.names(), expected);
    EXPECT_EQ(bag.readInteger(QStringLiteral("KEY0"), 0, 0, 10), 7);
    EXPECT_EQ(bag.readInteger(QStringLiteral("key99"), 0, 0, 100), 99);
    EXPECT_FALSE(bag.contains(QStringLiteral("Key98")));
    bag.clear();
    EXPECT_EQ(bag.size(), 0);
    EXPECT_FALSE(bag.contains(QStringLiteral("Key1")));
}

// A stored whole number as large as 2^63 - 1 becomes 2^63 as a double, which no
// 64-bit integer holds: it is refused, not converted.
TEST(PropertyBag, WholeNumbersAtTheEdgeOfTheIntegerRangeAreRefused)
{
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    PropertyBag bag;
    bag.write("Big", QStringLiteral("9223372036854775807"));
    // 9223372036854775807 has no double of its own; the literal becomes 2^63.
    bag.write("BigDouble", 9223372036854775807.0);
    bag.write("Huge", 1e300);
    bag.write("Smallest", -9223372036854775808.0);
    EXPECT_FALSE(bag.readInteger("Big", 0, kMin, kMax));
    EXPECT_FALSE(bag.readInteger("BigDouble", 0, kMin, kMax));
    EXPECT_FALSE(bag.readInteger("Huge", 0, kMin, kMax));
    EXPECT_EQ(bag.readInteger("Smallest", 0, kMin, kMax), kMin);
}
