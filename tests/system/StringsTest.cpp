/*
 * Checks how FCString formats numbers and converts Latin-1 text, how GUIDs are written as ODBC
 * literals, and how DOptions builds folder paths from the app path and keeps its print-module
 * flags.
 */
#include "System/DOptions.h"
#include "System/FCGuid.h"
#include "System/FCString.h"

#include <gtest/gtest.h>

namespace strings_test {

TEST(FCString, NumberWithSign)
{
    // A sign is always written, and zero gets "+". Doubles keep six significant digits, so
    // 1234567.0 becomes +1.23457e+06.
    EXPECT_EQ(FCString::numberWithSign(0), QStringLiteral("+0"));
    EXPECT_EQ(FCString::numberWithSign(15), QStringLiteral("+15"));
    EXPECT_EQ(FCString::numberWithSign(-7), QStringLiteral("-7"));
    EXPECT_EQ(FCString::numberWithSign(0.0), QStringLiteral("+0"));
    EXPECT_EQ(FCString::numberWithSign(2.5), QStringLiteral("+2.5"));
    EXPECT_EQ(FCString::numberWithSign(1234567.0), QStringLiteral("+1.23457e+06"));
    EXPECT_EQ(FCString::numberWithSign(-0.75), QStringLiteral("-0.75"));
}

TEST(FCString, NumberWithCommas)
{
    // Commas go every three digits from the right, with the minus sign before the first group
    // (-1234 becomes -1,234). Values below 1000 are left as they are.
    const std::pair<long, const char*> cases[] = {{100, "100"},        {999, "999"},           {1000, "1,000"},
                                                  {123456, "123,456"}, {1234567, "1,234,567"}, {0, "0"},
                                                  {-999, "-999"},      {-1234, "-1,234"},      {-123456, "-123,456"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FCString::numberWithCommas(value), QString::fromLatin1(text)) << value;
}

TEST(FCString, Latin1ViewAndConstructors)
{
    const QChar chars[] = {QLatin1Char('a'), QLatin1Char('b'), QLatin1Char('c')};
    // Only the first two of the three characters are taken.
    FCString fromChars(chars, 2);
    EXPECT_STREQ(fromChars.c_str(), "ab");
    // Byte 0xe9 becomes the single QChar 0xe9, so the size stays 4.
    FCString latin("caf\xe9");
    EXPECT_EQ(latin.size(), 4);
    EXPECT_EQ(latin.at(3), QChar(0xe9));
    EXPECT_STREQ(latin.c_str(), "caf\xe9");

    // A second view of an unchanged string leaves the first one valid.
    const char* first = latin.c_str();
    EXPECT_EQ(latin.c_str(), first);
    EXPECT_STREQ(first, "caf\xe9");
    // After a change, c_str gives the new contents.
    latin += QLatin1Char('s');
    EXPECT_STREQ(latin.c_str(), "caf\xe9s");
}

TEST(Guid, NullGuidAndOdbcText)
{
    EXPECT_TRUE(kNullGuid.isNull());
    // The braced form is 38 characters, and the two single quotes make 40.
    const QString text = toODBCString(kNullGuid);
    EXPECT_EQ(text, QStringLiteral("'{00000000-0000-0000-0000-000000000000}'"));
    EXPECT_EQ(text.size(), 40);
    const QUuid guid = QUuid::fromString(QStringLiteral("{DD525952-4CD0-40F7-8A23-922AE7F297CB}"));
    // Hex digits come out in lower case even when the input is upper case.
    EXPECT_EQ(toODBCString(guid), QStringLiteral("'{dd525952-4cd0-40f7-8a23-922ae7f297cb}'"));
    QUuid made;
    EXPECT_TRUE(CreateGuid(made));
    EXPECT_FALSE(made.isNull());
}

TEST(DOptions, FoldersAndFlags)
{
    // Art and Styles paths end in a slash, while Database and the map workspace do not.
    DOptions::SetAppPath(QStringLiteral("/opt/games"));
    EXPECT_EQ(DOptions::GetArtPath(), QStringLiteral("/opt/games/Art/"));
    EXPECT_EQ(DOptions::GetStylePath(), QStringLiteral("/opt/games/Art/Styles/"));
    EXPECT_EQ(DOptions::GetDatabasePath(), QStringLiteral("/opt/games/Database"));
    EXPECT_EQ(DOptions::GetMapWorkspaceDataPath(), QStringLiteral("/opt/games/User/Modules/Maps/~workspace"));
    EXPECT_TRUE(DOptions::HasPrintModuleFlag(2));
    DOptions::RemovePrintModuleFlag(2);
    EXPECT_FALSE(DOptions::HasPrintModuleFlag(2));
    // Flags form a bit mask: adding 6 sets bits 4 and 2.
    DOptions::AddPrintModuleFlag(6);
    EXPECT_TRUE(DOptions::HasPrintModuleFlag(4));
    DOptions::SetPrintModuleFlags(2);
}

} // namespace strings_test
