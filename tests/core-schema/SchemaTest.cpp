// Checks the rules database that the build stages, read through the same ODBC
// driver the program uses.
#include "tests/core-schema/StagedRules.h"
#include "core/records/DAgeChangeInfo.h"
#include "core/records/DAlignmentInfo.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DClassInfo.h"
#include "core/records/DClassLevelInfo.h"
#include "core/records/DCoinInfo.h"
#include "core/records/DDamageChangeInfo.h"
#include "core/records/DDisciplineInfo.h"
#include "core/records/DDomainInfo.h"
#include "core/records/DExoticMaterialInfo.h"
#include "core/records/DFamiliarMountInfo.h"
#include "core/records/DFeatInfoWithSet.h"
#include "core/records/DGodInfo.h"
#include "core/records/DGoodsInfo.h"
#include "core/records/DIntelligentPower.h"
#include "core/records/DLanguageInfo.h"
#include "core/records/DLoadInfo.h"
#include "core/records/DSchoolInfo.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSpecialCostInfo.h"
#include "core/records/DSpeedModTypeInfo.h"
#include "core/records/DSpeedTypeInfo.h"
#include "core/records/DSpellInfo.h"
#include "core/records/DSpellLevelInfo.h"
#include "core/records/DSpellsPerInfo.h"
#include "core/records/DSubSkillInfo.h"
#include "core/records/DTemplateEffectInfo.h"
#include "core/records/DTemplateInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DWondrousInfo.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <ostream>
#include <vector>

namespace schema_test {

// Readable failure messages for texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using Row = std::vector<std::optional<QString>>;

// Pairs the number a table is known by with its bracketed name. The numbers have gaps (43 to 53
// are absent), so an entry's position in the array is not its index.
struct IndexedTable
{
    // The number that IsFiltered and the SetType test check; it is not a position in
    // kIndexedTables.
    int index;
    // The name with its brackets, in the same form as the names HoldsEveryTableByItsExactName
    // builds from sqlite_master.
    const char* name;
};

// Every table the program reaches by index; the names must match to the letter.
const IndexedTable kIndexedTables[] = {
    {0, "[info Coin]"},
    {1, "[info Class Skill Usability]"},
    {2, "[types Gender]"},
    {3, "[types Alignment Flags]"},
    {4, "[info Alignment]"},
    {5, "[types Alignment Modifiers]"},
    {6, "[info Race Subtypes]"},
    {7, "[info Size]"},
    {8, "[info Size Direction]"},
    {9, "[info Size Scale]"},
    {10, "[info Skill]"},
    {11, "[info Skill Sub]"},
    {12, "[info Skill Bonuses Synergy]"},
    {13, "[info Skill Bonuses Size]"},
    {14, "[info Skill Bonuses Goods]"},
    {15, "[info Level Gold]"},
    {16, "[info Language]"},
    {17, "[info Speed]"},
    {18, "[types Speed]"},
    {19, "[types Dice]"},
    {20, "[types Race Attack]"},
    {21, "[types Weapon Range]"},
    {22, "[info Race Special Attack]"},
    {23, "[info Race Special Quality]"},
    {24, "[types Race Description]"},
    {25, "[types Race Role]"},
    {26, "[info Race Size Bonus Hitpoints]"},
    {27, "[types Climate]"},
    {28, "[info Advancement Damage]"},
    {29, "[info Advancement Age]"},
    {30, "[info Spell]"},
    {31, "[info Spell Level]"},
    {32, "[info Spells Per Day]"},
    {33, "[info Spells Can Know]"},
    {34, "[types Spell Caster]"},
    {35, "[Table 7-4 Treasure Coins]"},
    {36, "[Table 7-4 Treasure Goods]"},
    {37, "[Table 7-4 Treasure Items]"},
    {38, "[Table 7-4 Treasure Extra Items]"},
    {39, "[info Gem]"},
    {40, "[Table 7-5 Gems]"},
    {41, "[info Art Objects]"},
    {42, "[Table 7-6 Art Objects]"},
    {54, "[Table 8-6 and 8-7 Special Abilities]"},
    {64, "[Table 8-15 and 8-16 Special Abilities]"},
    {65, "[Table RFB186 Designated Foe]"},
    {66, "[info Potions]"},
    {68, "[info Rings]"},
    {70, "[info Rods]"},
    {72, "[Table 8-21 Scroll Types]"},
    {73, "[Table 8-22 Number of Spells on a Scroll]"},
    {74, "[Table 8-23 Scroll Spell Level]"},
    {77, "[info Staffs]"},
    {80, "[info Wondrous Items]"},
    {81, "[info Wondrous Items Sub]"},
    {85, "[types Intelligent Communication]"},
    {86, "[types Intelligent Categories]"},
    {87, "[Table 8-31 Item]"},
    {88, "[Table 8-32 Item Alignment]"},
    {89, "[Table 8-33 Intelligent Item Primary Abilities]"},
    {90, "[Table 8-34 Intelligent Item Extraordinary Powers]"},
    {91, "[Table 8-35 Intelligent Item Purposes]"},
    {92, "[Table 8-36 Intelligent Item Special Purpose Powers]"},
    {93, "[Text RFB228 Item Randomly Intelligent]"},
    {94, "[types Intelligent Item Abilities]"},
    {95, "[types Intelligent Item Extraordinary Powers]"},
    {96, "[types Intelligent Item Purposes]"},
    {97, "[types Intelligent Item Special Purpose Powers]"},
    {98, "[Table 8-38 Cursed Item Common Curses]"},
    {99, "[Table 8-39 Specific Cursed Items]"},
    {100, "[types Curses]"},
    {101, "[types Curses Intermittent]"},
    {102, "[types Curses Requirement]"},
    {103, "[types Curses Dependent]"},
    {104, "[types Curses Drawback]"},
    {105, "[types Curses Completely Different]"},
    {106, "[Text RFB231 Curses Intermittent]"},
    {107, "[Table RFB231 Situation]"},
    {108, "[Table RFB232 Drawback]"},
    {109, "[Text RFB231 Item Randomly Cursed]"},
    {110, "[types Humanoid]"},
    {111, "[info Weapons]"},
    {112, "[info Armor]"},
    {113, "[info Shield]"},
    {114, "[info Goods]"},
    {115, "[info Masterwork Costs]"},
    {116, "[types Frequency]"},
    {117, "[types Treasure Groups]"},
    {118, "[types Inventory Groups]"},
    {119, "[types Item]"},
    {120, "[types Magic Item]"},
    {121, "[types Magic Item Sub]"},
    {122, "[types Item Generator]"},
    {123, "[types Magic Generator]"},
    {124, "[types Magic Item Quality]"},
    {125, "[types Spell Level Selections]"},
    {126, "[types Creature Treasure]"},
    {127, "[types Inventory Item]"},
    {128, "[types Inventory Magic Item]"},
    {129, "[types Goods]"},
    {130, "[types Equip Item]"},
    {131, "[types Weapon Range Item]"},
    {132, "[types Weapon Use Item]"},
    {133, "[types Character Features]"},
    {134, "[info God]"},
    {135, "[info Domain]"},
    {136, "[info Domain Skill]"},
    {137, "[info God Domain]"},
    {138, "[info God Domain Feat]"},
    {139, "[info Spell Schools]"},
    {140, "[types School Prohibited Selections]"},
    {141, "[types School Domain Selections]"},
    {142, "[types Companion]"},
    {143, "[info Companion]"},
    {146, "[info Companion Features]"},
    {149, "[types Familiar Bonus]"},
    {150, "[types Roll Methods]"},
    {151, "[types Roll Campaigns]"},
    {152, "[types Abilities]"},
    {154, "[info Armor Shield Special Bonuses]"},
    {156, "[info Weapon Bonuses Damage]"},
    {157, "[info Weapon Bonuses Special]"},
    {162, "[info Intelligent Abilities Bonuses]"},
    {163, "[info Intelligent Purpose Powers Bonuses]"},
    {164, "[info Load]"},
    {165, "[info Load Capacity]"},
    {166, "[info Class Weapon Proficiency]"},
    {167, "[info Class Features]"},
    {168, "[info Class Bonus Feats]"},
    {169, "[info Features]"},
    {170, "[info Monk Unarmed Damage]"},
    {171, "[info Monk Unarmored Speed]"},
    {172, "[info Loremaster Secrets]"},
    {173, "[info Fallen Paladin Features]"},
    {174, "[info Ranger Favored Enemy]"},
    {175, "[info Bard Weapon Proficiency]"},
    {176, "[types Race Category]"},
    {177, "[types Race Family]"},
    {178, "[Table 6-4 CRB Random Starting Ages]"},
    {179, "[types House Rule Frames]"},
    {180, "[types Time]"},
    {181, "[types Spell Range]"},
    {182, "[types Spell Duration]"},
    {183, "[types Spell Save]"},
    {184, "[types Spell Resistance]"},
    {185, "[types Spell Descriptors]"},
    {186, "[types Weapon Proficiency]"},
    {187, "[types Strength Bonus]"},
    {188, "[types Weapon]"},
    {189, "[types Weapon Use]"},
    {190, "[types Weight]"},
    {191, "[Table RFB228 Random Intelligent Scores]"},
    {192, "[info Die Quick Buttons]"},
    {193, "[types Set]"},
    {194, "[types Capacity Unit]"},
    {195, "[types Masterwork]"},
    {196, "[types Spell Component Flags]"},
    {197, "[types Skill Usability]"},
    {198, "[types Table Element]"},
    {199, "[types Character Description]"},
    {200, "[info Racial Weapon Proficiency]"},
    {201, "[info Exotic Material]"},
    {202, "[info Exotic Material Properties]"},
    {203, "[types Exotic Material]"},
    {204, "[info Exotic Objects]"},
    {205, "[lookup Magic Bonus Type]"},
    {206, "[info Item Cost by Bonus]"},
    {207, "[types Feat]"},
    {208, "[info Equipment Bonuses]"},
    {209, "[info Class]"},
    {210, "[info Feat]"},
    {211, "[info Feat Requirements]"},
    {212, "[lookup Magic Modify Type]"},
    {213, "[types Feat Stacking]"},
    {214, "[types Feat Targets]"},
    {215, "[types Feat Requirements]"},
    {216, "[info Game Modes]"},
    {217, "[info Game Mode Sets]"},
    {218, "[info Variable Names]"},
    {219, "[info Psion Disciplines]"},
    {220, "[types School Discipline Selections]"},
    {221, "[types Weapon Wield]"},
    {222, "[lookup Feat Bonus Type]"},
    {223, "[info Feat Bonuses]"},
    {224, "[info Energy Types]"},
    {225, "[lookup Creature Class Type]"},
    {226, "[info Class Restrictions]"},
    {227, "[info Class Requirements]"},
    {228, "[types Class Requirements]"},
    {229, "[info Template]"},
    {230, "[info Template Effects]"},
    {231, "[info Template Requirements]"},
    {232, "[types Template Effects]"},
    {233, "[types Template Requirements]"},
    {234, "[info Weapon Finessable]"},
    {235, "[Master Random Magic Items Generation]"},
    {236, "[Master Random Mundane Items Generation]"},
    {237, "[Master Random Wondrous Minor Items Generation]"},
    {238, "[Master Random Wondrous Medium Items Generation]"},
    {239, "[Master Random Wondrous Major Items Generation]"},
    {240, "[Master Random Armor And Shield Generation]"},
    {241, "[Master Random Armor Generation]"},
    {242, "[Master Random Shield Generation]"},
    {243, "[Master Random Specific Armor Generation]"},
    {244, "[Master Random Specific Shield Generation]"},
    {245, "[Master Random Weapon Generation]"},
    {246, "[Master Random Weapon Type Determination]"},
    {247, "[Master Random Mighty Composite Shortbow Generation]"},
    {248, "[Master Random Mighty Composite Longbow Generation]"},
    {249, "[Master Random Common Melee Weapons Generation]"},
    {250, "[Master Random Uncommon Weapons Generation]"},
    {251, "[Master Random Common Ranged Weapon Generation]"},
    {252, "[Master Random Weapons Ammunition Generation]"},
    {253, "[Master Random Specific Weapon Generation]"},
    {254, "[Master Random Potion Generation]"},
    {255, "[Master Random Ring Generation]"},
    {256, "[Master Random Rod Generation]"},
    {257, "[Master Random Staff Generation]"},
    {258, "[Master Random Wand Generation]"},
    {259, "[Master Random Armor Special Ability Generation]"},
    {260, "[Master Random Shield Special Ability Generation]"},
    {261, "[Master Random Melee Weapon Special Ability Generation]"},
    {262, "[Master Random Ranged Weapon Special Ability Generation]"},
    {263, "[Master Random Arcane Scroll Generation]"},
    {264, "[Master Random Divine Scroll Generation]"},
    {265, "[cache Companion]"},
    {266, "[info Dynamic Feature Groups]"},
    {267, "[info Dynamic Class Features]"},
    {268, "[info Metamagic Spell Level]"},
};

// Tables named directly in query texts, and the record of the shipped special-material links
// that an upgrade of the user's copy reads.
const char* const kNamedTables[] = {"[Valtor Internal]", "[lookup Feature Group]", "[lookup Racial Special Translation]",
                                    "[shipped info Exotic Objects]"};

// Tables whose rows the source filter hides by their SetType (and 234 to 267).
const int kFilteredIndexes[] = {6,   10,  11,  16,  17,  20,  22,  23,  27,  30,  31,  34,  39,  41,  54,  64,
                                66,  68,  70,  77,  80,  94,  95,  96,  97,  100, 101, 102, 103, 104, 105, 110,
                                111, 112, 113, 114, 120, 125, 129, 134, 135, 139, 169, 176, 180, 181, 182, 183,
                                184, 185, 188, 189, 196, 201, 203, 205, 207, 209, 210, 224, 229};

const QString kNullGuid = QStringLiteral("{00000000-0000-0000-0000-000000000000}");
// Set GUIDs are matched as text against [types Set].Guid. They are written braced and in lower
// case, the form GuidColumnsHoldOnlyBracedLowercaseGuids requires of every stored GUID.
const QString kSetCore = QStringLiteral("{dd525952-4cd0-40f7-8a23-922ae7f297cb}");
const QString kSetUser = QStringLiteral("{ecf081c0-069d-4899-aae9-9b5a241c64c6}");
const QString kSetRevisedPsionics = QStringLiteral("{1c163fa7-a5f6-4728-a5b1-db682419b930}");

// Gives true for every index from 234 to 267 inclusive, whatever the list holds, and otherwise
// searches the list one entry at a time. For example, 235 is true through the range, 6 is true
// through the list, and 7 and 268 are both false.
bool IsFiltered(int index)
{
    return (index >= 234 && index <= 267) ||
           std::find(std::begin(kFilteredIndexes), std::end(kFilteredIndexes), index) != std::end(kFilteredIndexes);
}

// Reads the variable in the local 8-bit encoding. When the variable is unset the result is empty,
// which BundledDatabase::SetUp rejects before any query runs.
QString StageDir() { return QString::fromLocal8Bit(qgetenv("VALTOR_STAGE_DIR")); }

// Depends only on StageDir. With the variable unset the result is "/Database/rules_v30e.sqlite",
// which is why the copy test, which has no SetUp check, fails at its file copy instead.
QString DatabasePath() { return StageDir() + QStringLiteral("/Database/rules_v30e.sqlite"); }

// An ODBC connection with just enough to run a query and read its values as text.
class Connection
{
public:
    // Allocates the environment, asks for ODBC 3 behaviour, allocates the connection and connects
    // through the driver named SQLite3 without prompting. Only the connect result is kept: on
    // failure the first diagnostic of the connection handle is stored for error().
    explicit Connection(const QString& path)
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &mEnv);
        SQLSetEnvAttr(mEnv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, mEnv, &mDbc);
        // The QByteArray keeps the UTF-8 text alive while the driver reads data(). SQL_NTS tells
        // the driver the text ends at its terminating zero.
        QByteArray text = ("Driver=SQLite3;Database=" + path).toUtf8();
        const SQLRETURN rc = SQLDriverConnect(mDbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0,
                                              nullptr, SQL_DRIVER_NOPROMPT);
        // SQL_SUCCEEDED accepts SQL_SUCCESS_WITH_INFO as well as SQL_SUCCESS, so a connection that
        // only returned warnings still counts as open.
        mConnected = SQL_SUCCEEDED(rc);
        if (!mConnected)
            mError = Diagnostics(SQL_HANDLE_DBC, mDbc);
    }
    // Disconnects only a connection that was opened. It then frees the connection handle before
    // the environment that owns it, since the reverse order would free a parent with a live child.
    ~Connection()
    {
        if (mConnected)
            SQLDisconnect(mDbc);
        SQLFreeHandle(SQL_HANDLE_DBC, mDbc);
        SQLFreeHandle(SQL_HANDLE_ENV, mEnv);
    }
    // Copying is deleted because the object owns raw ODBC handles: two copies would free the same
    // handles twice.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool connected() const { return mConnected; }
    const QString& error() const { return mError; }

    // The rows of a statement, every value as text (nullopt for NULL); nullopt when it fails.
    std::optional<std::vector<Row>> query(const QString& sql)
    {
        // Allocates a fresh statement for each call and frees it on both the failure and the
        // success path, so no statement outlives a call.
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, mDbc, &stmt);
        QByteArray text = sql.toUtf8();
        const SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
        // SQL_NO_DATA is treated as success because ODBC returns it for a searched UPDATE or
        // DELETE that touches no rows. Only real failures record a diagnostic and give nullopt.
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
            mError = Diagnostics(SQL_HANDLE_STMT, stmt);
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
            return std::nullopt;
        }
        // A statement without a result set, such as an INSERT, reports zero columns. The loop is
        // then skipped and an empty vector comes back, which still converts to true, so callers
        // can ASSERT_TRUE on a write.
        SQLSMALLINT columns = 0;
        SQLNumResultCols(stmt, &columns);
        std::vector<Row> rows;
        // SQLFetch returns SQL_NO_DATA after the last row. Any non-success result ends the loop
        // the same way, and the rows gathered so far are returned.
        while (columns > 0 && SQL_SUCCEEDED(SQLFetch(stmt))) {
            Row row;
            for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
                // A new zeroed buffer for each column. Only one SQLGetData call is made per
                // column, so a value longer than 4095 bytes comes back cut to what fits, with a
                // terminating zero.
                char buffer[4096] = {};
                SQLLEN length = 0;
                // SQL_C_CHAR asks the driver to convert every column to text. An integer 20
                // arrives as "20" and a real as its text form, which is why tests compare numbers
                // against strings such as "10.0".
                SQLGetData(stmt, c, SQL_C_CHAR, buffer, sizeof buffer, &length);
                // The length indicator, not the buffer, tells NULL from an empty text: NULL
                // becomes nullopt, while '' becomes an empty QString.
                if (length == SQL_NULL_DATA)
                    row.emplace_back(std::nullopt);
                else
                    row.emplace_back(QString::fromUtf8(buffer));
            }
            rows.push_back(std::move(row));
        }
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return rows;
    }

    // The value of a query that gives one row of one column; nullopt otherwise or for NULL.
    std::optional<QString> value(const QString& sql)
    {
        // For example, SELECT COUNT(*) gives one row with one column and yields "3". An empty
        // result, two rows, two columns or a failed statement all give nullopt, and so does a
        // single NULL, because the optional element itself is returned.
        const auto rows = query(sql);
        if (!rows || rows->size() != 1 || rows->front().size() != 1)
            return std::nullopt;
        return rows->front().front();
    }

private:
    // Reads only the first diagnostic record and keeps just its message, decoded as UTF-8; the
    // SQLSTATE and native code are discarded. When no record can be read, a fixed text is returned
    // so error() is never empty after a failure.
    static QString Diagnostics(SQLSMALLINT type, SQLHANDLE handle)
    {
        SQLCHAR state[6] = {};
        SQLCHAR message[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        // The buffer length is given in bytes of SQLCHAR. A longer message is cut by the driver to
        // fit, and it stays zero-terminated because the array starts zeroed.
        if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length)))
            return QString::fromUtf8(reinterpret_cast<const char*>(message));
        return QStringLiteral("no diagnostics");
    }

    // Allocated in the constructor and freed last in the destructor, after the connection handle.
    SQLHENV mEnv = SQL_NULL_HENV;
    // Used for every statement allocated by query and disconnected only when mConnected is set.
    SQLHDBC mDbc = SQL_NULL_HDBC;
    // Set once by the constructor; the destructor uses it to decide whether SQLDisconnect is
    // needed.
    bool mConnected = false;
    // Holds the message of the latest failure from either the constructor or query. A later
    // successful query does not clear it, so it is only meaningful right after a failure.
    QString mError;
};

QString Bare(const QString& table) { return QString(table).remove(QLatin1Char('[')).remove(QLatin1Char(']')); }

// All tests of this fixture share one Connection for the whole suite. The preconditions are
// checked per test in SetUp rather than once, because SetUpTestSuite cannot fail a test.
class BundledDatabase : public ::testing::Test
{
protected:
    // Opens the connection even when the stage variable is unset or the file is missing. The
    // failed state is kept in the Connection and reported by SetUp.
    static void SetUpTestSuite() { sDb = new Connection(DatabasePath()); }
    // Deletes the shared connection after the last test, which disconnects and frees its handles,
    // and leaves sDb null again.
    static void TearDownTestSuite()
    {
        delete sDb;
        sDb = nullptr;
    }
    // Checks in order that the stage folder is named, that the database file exists and that the
    // driver connected. A failed ASSERT here stops that test before its body runs.
    void SetUp() override
    {
        ASSERT_FALSE(StageDir().isEmpty()) << "VALTOR_STAGE_DIR is not set";
        ASSERT_TRUE(QFile::exists(DatabasePath())) << DatabasePath().toStdString();
        ASSERT_TRUE(sDb->connected()) << sDb->error().toStdString();
    }

    // Column name to its declared default, for one table.
    static std::vector<std::pair<QString, QString>> Columns(const QString& table)
    {
        std::vector<std::pair<QString, QString>> columns;
        if (const auto rows = sDb->query(QStringLiteral("SELECT name, dflt_value FROM pragma_table_info('%1')").arg(Bare(table))))
            for (const Row& row : *rows)
                columns.emplace_back(row[0].value_or(QString()), row[1].value_or(QString()));
        return columns;
    }

    // Turns a missing or NULL result into a marker text that carries the last recorded error. A
    // failed EXPECT_EQ then shows that message instead of a bare mismatch.
    static QString Value(const QString& sql)
    {
        const auto value = sDb->value(sql);
        return value ? *value : QStringLiteral("<no single value or NULL: %1>").arg(sDb->error());
    }

    // Owned by the fixture between SetUpTestSuite and TearDownTestSuite, and null outside them.
    static Connection* sDb;
};

Connection* BundledDatabase::sDb = nullptr;

TEST_F(BundledDatabase, OpensThroughTheDriverAndPassesTheIntegrityCheck)
{
    EXPECT_EQ(Value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// Builds the full list of expected table names from three sources and compares it both ways with
// the tables in sqlite_master. The sources are the indexed tables, the tables named in queries,
// and the tables named inside rows of the generation masters.
TEST_F(BundledDatabase, HoldsEveryTableByItsExactName)
{
    QStringList expected;
    for (const auto& table : kIndexedTables)
        expected << QString::fromLatin1(table.name);
    for (const char* name : kNamedTables)
        expected << QString::fromLatin1(name);
    // Pins the length of kIndexedTables, so adding or dropping an entry without updating this
    // number fails here first.
    ASSERT_EQ(std::size(kIndexedTables), 229u);
    // Generation tables are named by the rows of the master tables, armour size tables by the
    // SizeTable of mundane item rows.
    for (const auto& table : kIndexedTables) {
        // Only the thirty master tables, indexes 235 to 264, whose names begin with "[Master
        // Random ", are read for further table names.
        if (!QString::fromLatin1(table.name).startsWith(QStringLiteral("[Master Random ")))
            continue;
        // TableName values are added verbatim and compared with bracketed names, so a stored name
        // must already carry its brackets to count as present.
        const auto names = sDb->query(QStringLiteral("SELECT DISTINCT TableName FROM %1").arg(QLatin1String(table.name)));
        ASSERT_TRUE(names) << sDb->error().toStdString();
        for (const Row& name : *names) {
            const QString generation = name[0].value_or(QString());
            expected << generation;
            const auto sizes =
                sDb->query(QStringLiteral("SELECT DISTINCT SizeTable FROM %1 WHERE SizeTable<>''").arg(generation));
            if (sizes)
                for (const Row& size : *sizes)
                    expected << size[0].value_or(QString());
        }
    }

    QStringList present;
    // Wraps each name in brackets so present names compare in the same form as the expected list.
    const auto rows = sDb->query(QStringLiteral("SELECT '[' || name || ']' FROM sqlite_master WHERE type = 'table'"));
    ASSERT_TRUE(rows) << sDb->error().toStdString();
    for (const Row& row : *rows)
        present << row[0].value_or(QString());

    // Case counts here: the names are spelt as the program spells them.
    for (const QString& name : expected)
        EXPECT_TRUE(present.contains(name)) << "missing " << name.toStdString();
    // Finds tables in the file that no source accounts for. Duplicates in expected do no harm,
    // since contains is a membership test.
    for (const QString& name : present)
        EXPECT_TRUE(expected.contains(name)) << "unexpected " << name.toStdString();
}

// For each indexed table, the SetType column must be present exactly when IsFiltered says so. For
// example, 7 ([info Size]) must lack it and 229 ([info Template]) must have it. The column name
// must match SetType in exactly that case.
TEST_F(BundledDatabase, ExactlyTheFilteredTablesCarryASetType)
{
    for (const auto& table : kIndexedTables) {
        bool hasSetType = false;
        // Only column names matter here; the declared defaults are ignored.
        for (const auto& [column, fallback] : Columns(QString::fromLatin1(table.name)))
            hasSetType = hasSetType || column == QStringLiteral("SetType");
        EXPECT_EQ(hasSetType, IsFiltered(table.index)) << table.index << " " << table.name;
    }
}

// The record readers, each run over every row of its bundled table as the program reads them
// (SELECT *): a column a reader asks for by name that the table lacks fails the read.
class BundledReaders : public StagedRulesTest
{
protected:
    // Why the reader failed on the table, or nothing; rows counts the rows read.
    template <class Info> static QString ReadAll(const char* table, int* rows)
    {
        // One Info object is reused for every row, and each SetData call reads the current row
        // into it. The caller must zero *rows, since it is only incremented.
        Info info;
        try {
            // The statement is released when the try block is left, whether normally or by an
            // exception.
            std::unique_ptr<odbc::Statement> statement(sConnection->createStatement());
            odbc::ResultSet* row = statement->executeQuery(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
            while (row->next()) {
                info.SetData(row);
                // Counted after SetData returns, so when a row throws, *rows holds the number of
                // rows read before it.
                ++*rows;
            }
        } catch (const odbc::SQLException& error) {
            // Only odbc::SQLException is turned into a message. Any other exception leaves ReadAll
            // and fails the test through gtest. An empty return means every row was read.
            return error.getMessage();
        }
        return QString();
    }
};

// Runs each reader over its whole table. The reader must finish without error and read at least
// one row, so an empty table fails as well as a missing column.
TEST_F(BundledReaders, ReadEveryRowOfTheirTables)
{
    using Reader = QString (*)(const char*, int*);
    // Each entry pairs a table with one instantiation of ReadAll. A reader type may serve several
    // tables, as DSpellsPerInfo does for both spells-per-day and spells-known.
    const std::pair<const char*, Reader> cases[] = {
        {"[info Alignment]", &ReadAll<DAlignmentInfo>},
        {"[info Size]", &ReadAll<DSizeInfo>},
        {"[info Level Gold]", &ReadAll<DClassLevelInfo>},
        {"[info Skill]", &ReadAll<DSkillInfo>},
        {"[info Skill Sub]", &ReadAll<DSubSkillInfo>},
        {"[info Coin]", &ReadAll<DCoinInfo>},
        {"[info Spell Schools]", &ReadAll<DSchoolInfo>},
        {"[info Advancement Damage]", &ReadAll<DDamageChangeInfo>},
        {"[info Advancement Age]", &ReadAll<DAgeChangeInfo>},
        {"[info Load]", &ReadAll<DLoadInfo>},
        {"[info Speed]", &ReadAll<DSpeedTypeInfo>},
        {"[types Speed]", &ReadAll<DSpeedModTypeInfo>},
        {"[info Weapons]", &ReadAll<DWeaponInfo>},
        {"[info Armor]", &ReadAll<DArmorInfo>},
        {"[info Shield]", &ReadAll<DShieldInfo>},
        {"[info Goods]", &ReadAll<DGoodsInfo>},
        {"[info Wondrous Items]", &ReadAll<DWondrousInfo>},
        {"[info Masterwork Costs]", &ReadAll<DSpecialCostInfo>},
        {"[types Intelligent Item Extraordinary Powers]", &ReadAll<DIntelligentPower>},
        {"[info Class]", &ReadAll<DClassInfo>},
        {"[info Feat]", &ReadAll<DFeatInfoWithSet>},
        {"[info Template]", &ReadAll<DTemplateInfo>},
        {"[info Template Effects]", &ReadAll<DTemplateEffectInfo>},
        {"[info Spell]", &ReadAll<DSpellInfo>},
        {"[info Spell Level]", &ReadAll<DSpellLevelInfo>},
        {"[info Spells Per Day]", &ReadAll<DSpellsPerInfo>},
        {"[info Spells Can Know]", &ReadAll<DSpellsPerInfo>},
        {"[info Psion Disciplines]", &ReadAll<DDisciplineInfo>},
        {"[info Domain]", &ReadAll<DDomainInfo>},
        {"[info God]", &ReadAll<DGodInfo>},
        {"[info Language]", &ReadAll<DLanguageInfo>},
        {"[info Exotic Material Properties]", &ReadAll<DExoticMaterialInfo>},
        {"[info Companion]", &ReadAll<DFamiliarMountInfo>},
    };
    // Each case gets its own counter starting at 0, so counts do not carry over between tables.
    for (const auto& [table, read] : cases) {
        int rows = 0;
        const QString failed = read(table, &rows);
        EXPECT_TRUE(failed.isEmpty()) << table << ": " << failed.toStdString();
        EXPECT_GT(rows, 0) << table;
    }
}

// Each case selects the named columns with LIMIT 1. The query fails only when the table or one of
// the columns is missing; an empty table still passes, because query returns an empty vector
// rather than nullopt.
TEST_F(BundledDatabase, TablesReadOutsideTheRecordReadersHaveTheirColumns)
{
    // The source sets, the database's own settings and the requirement rows are read where they
    // are used, by name, not through a record reader; a missing column fails the whole load.
    const std::pair<const char*, const char*> cases[] = {
        {"[types Set]", "Guid, Name, Title, Load, BaseDir, Dir"},
        {"[Valtor Internal]", "Id, LData"},
        {"[info Class Requirements]", "Id, Type, RaceId, Data, FeatId, SkillId, AlignmentId, School, DataGuid"},
        {"[info Feat Requirements]", "Guid, Id, Type, Data, SubData, FeatId, SkillId, Ability, Class, DataGuid"},
        {"[info Template Requirements]", "Id, Type, DataId, DataGuid, Data"},
    };
    for (const auto& [table, columns] : cases) {
        // The two-argument arg fills %1 with the columns and %2 with the table in one pass, so
        // text in the first cannot be read as a placeholder by the second.
        const QString sql =
            QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(QString::fromLatin1(columns), QString::fromLatin1(table));
        EXPECT_TRUE(sDb->query(sql)) << table << ": " << sDb->error().toStdString();
    }
}

// A column counts as holding GUIDs when its declared default contains a brace. Every value in such
// a column must match the GLOB pattern, with NULL counted as bad; since GLOB is case-sensitive, an
// upper-case hex digit fails.
TEST_F(BundledDatabase, GuidColumnsHoldOnlyBracedLowercaseGuids)
{
    // GUID columns are the ones whose default is a GUID text.
    const QString guidPattern =
        QStringLiteral("'{[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]-[0-9a-f][0-9a-f][0-9a-f][0-9a-f]-"
                       "[0-9a-f][0-9a-f][0-9a-f][0-9a-f]-[0-9a-f][0-9a-f][0-9a-f][0-9a-f]-[0-9a-f][0-9a-f][0-9a-f][0-9a-f]"
                       "[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]}'");
    int guidColumns = 0;
    const auto tables = sDb->query(QStringLiteral("SELECT '[' || name || ']' FROM sqlite_master WHERE type = 'table'"));
    ASSERT_TRUE(tables);
    for (const Row& table : *tables) {
        const QString name = table[0].value_or(QString());
        for (const auto& [column, fallback] : Columns(name)) {
            // A column without a default has an empty fallback and is skipped.
            if (!fallback.contains(QLatin1Char('{')))
                continue;
            ++guidColumns;
            // The column is bracketed because names may hold spaces, and %2 stands in both
            // conditions. A count other than "0", or the marker text from a failed query, fails
            // the check.
            const QString bad = Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [%2] IS NULL OR NOT ([%2] GLOB %3)")
                                          .arg(name, column, guidPattern));
            EXPECT_EQ(bad, QStringLiteral("0")) << name.toStdString() << "." << column.toStdString();
        }
    }
    EXPECT_GT(guidColumns, 150);
}

// Checks three known sets for their load flag and folders, then checks that every set in the table
// has its document folders on disk under the stage directory.
TEST_F(BundledDatabase, SourceSetsAreThereWithTheirFolders)
{
    // One expected [types Set] row, keyed by its GUID.
    struct SetCase
    {
        QString guid;
        int load;
        const char* baseDir;
        const char* dir;
    };
    // Each of the three sets must load, and only Revised Psionics has a subfolder below its base
    // folder.
    const SetCase cases[] = {
        {kSetCore, 1, "Core", ""},
        {kSetUser, 1, "User", ""},
        {kSetRevisedPsionics, 1, "Core", "Revised Psionics"},
    };
    for (const auto& set : cases) {
        const auto rows =
            sDb->query(QStringLiteral("SELECT Load, BaseDir, Dir FROM [types Set] WHERE Guid = '%1'").arg(set.guid));
        // Exactly one row per GUID, so both a missing and a duplicated set fail.
        ASSERT_TRUE(rows && rows->size() == 1) << set.guid.toStdString();
        const Row& row = rows->front();
        // Compares the optional column text with the expected text. A NULL column is nullopt and
        // never equals the text, and Load is compared as "1".
        EXPECT_EQ(row[0], QString::number(set.load)) << set.guid.toStdString();
        EXPECT_EQ(row[1], QString::fromLatin1(set.baseDir)) << set.guid.toStdString();
        EXPECT_EQ(row[2], QString::fromLatin1(set.dir)) << set.guid.toStdString();
    }
    // Old documents name monsters without a folder; they are looked for in this set.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM [types Set] WHERE [Dir] = 'Fauna Register'")), QStringLiteral("1"));

    // Every set has the five document folders the program scans.
    const auto sets = sDb->query(QStringLiteral("SELECT BaseDir, Dir FROM [types Set]"));
    ASSERT_TRUE(sets);
    // The path is StageDir, then BaseDir when it is not empty, then the kind, then Dir when it is
    // not empty. For Revised Psionics this gives <stage>/Core/Races/Revised Psionics, and for Core
    // <stage>/Core/Races. NULL columns count as empty.
    for (const Row& set : *sets) {
        const QString baseDir = set[0].value_or(QString());
        const QString dir = set[1].value_or(QString());
        for (const char* kind : {"Races", "Characters", "Monsters", "Treasure", "Table"}) {
            QString path = StageDir();
            if (!baseDir.isEmpty())
                path += QLatin1Char('/') + baseDir;
            path += QLatin1Char('/') + QString::fromLatin1(kind);
            if (!dir.isEmpty())
                path += QLatin1Char('/') + dir;
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        }
    }
}

// Checks the listed option rows in [Valtor Internal] and the debug row. Ids 1 and 8 are not in the
// list, so their values go unchecked.
TEST_F(BundledDatabase, SettingsRowsHoldTheDefaults)
{
    // All defaults but the game style and the weapon sizes: the bundled content follows the revised
    // rules (style 1), whose weapons are sized by their wielder (row 5).
    const std::pair<int, int> cases[] = {{2, 20}, {3, 3}, {4, 4}, {5, 1}, {6, -1}, {7, 0}, {9, 1}, {10, 2}, {11, 0}, {12, 0}};
    // Each expected value is turned into text with QString::number, so -1 is compared as "-1"
    // against the column read as text.
    for (const auto& [id, value] : cases) {
        // The query form the program reads its options with.
        const auto rows = sDb->query(QStringLiteral("SELECT Id,LData AS Data FROM [Valtor Internal] WHERE (Id=%1)").arg(id));
        // Exactly one row per id, and the value is read from the aliased second column, not by
        // name.
        ASSERT_TRUE(rows && rows->size() == 1) << "row " << id;
        EXPECT_EQ(rows->front()[1], QString::number(value)) << "row " << id;
    }
    // The debug flags row: the one row with an eight-digit id, off.
    EXPECT_EQ(Value(QStringLiteral("SELECT LData FROM [Valtor Internal] WHERE Id BETWEEN 10000000 AND 99999999")),
              QStringLiteral("0"));
}

// The row of each table whose Guid equals kNullGuid must be named "None". The name column is
// passed as each table spells it, NAME in [info Skill] and Name elsewhere.
TEST_F(BundledDatabase, NullGuidPlaceholderRowsExist)
{
    const std::pair<const char*, const char*> cases[] = {{"[info Skill]", "NAME"},
                                                         {"[info Class]", "Name"},
                                                         {"[info Domain]", "Name"},
                                                         {"[info Feat]", "Name"},
                                                         {"[info Psion Disciplines]", "Name"}};
    // The column, the table and the GUID fill %1, %2 and %3 in one arg call.
    for (const auto& [table, column] : cases)
        EXPECT_EQ(Value(QStringLiteral("SELECT %1 FROM %2 WHERE Guid = '%3'")
                            .arg(QString::fromLatin1(column), QString::fromLatin1(table), kNullGuid)),
                  QStringLiteral("None"))
            << table;
}

// Each query gives one text that must equal the expected text exactly. Number formatting matters:
// SilverEx must be stored as a real to read "10.0", and Id || ShortName joins 0 and "cp" into
// "0cp". group_concat follows the order of its ORDER BY subquery.
TEST_F(BundledDatabase, LookupListsHoldTheIdsTheProgramCompares)
{
    const std::pair<const char*, const char*> cases[] = {
        // Coin ids are the coin types 0 copper to 3 platinum.
        {"SELECT group_concat(Id || ShortName, ' ') FROM (SELECT * FROM [info Coin] ORDER BY Id)", "0cp 1sp 2gp 3pp"},
        {"SELECT SilverEx FROM [info Coin] WHERE Id = 2", "10.0"},
        // Item types 0 to 18.
        {"SELECT COUNT(*) || ' ' || MIN(Id) || ' ' || MAX(Id) FROM [types Item]", "19 0 18"},
        // Abilities 0 strength to 5 charisma, and -1 for none.
        {"SELECT group_concat(Id, ',') FROM (SELECT Id FROM [types Abilities] ORDER BY Id)", "-1,0,1,2,3,4,5"},
        {"SELECT Name FROM [types Abilities] WHERE Id = 2", "Constitution"},
        // A die's id is its number of sides.
        {"SELECT COUNT(*) FROM [types Dice] WHERE Id > 0 AND Name <> 'd' || Id", "0"},
        // Sizes 0 fine to 8 colossal; 4 is the medium default of records.
        {"SELECT NAME FROM [info Size] WHERE ID = 4", "Medium"},
        {"SELECT COUNT(*) FROM [info Size]", "9"},
        // Alignment 4 (neutral) is the default of deities and intelligent items.
        {"SELECT NAME FROM [info Alignment] WHERE ID = 4", "Neutral"},
        // Loads 0 light to 3 overloaded; weights 0 light to 2 heavy.
        {"SELECT group_concat(Id, ',') FROM (SELECT Id FROM [info Load] ORDER BY Id)", "0,1,2,3"},
        {"SELECT group_concat(Id, ',') FROM (SELECT Id FROM [types Weight] ORDER BY Id)", "0,1,2"},
        // Race family 0 must exist for races without one.
        {"SELECT COUNT(*) FROM [types Race Family] WHERE Id = 0", "1"},
        // Class types the editor lists: 1 player, 3 NPC, 4 prestige.
        {"SELECT COUNT(*) FROM [lookup Creature Class Type] WHERE Id IN (1, 3, 4)", "3"},
        // Lists joined with INNER JOIN need a row for "none" and for every bit sum stored.
        {"SELECT COUNT(*) FROM [types Spell Component Flags] WHERE Id BETWEEN 0 AND 63", "64"},
        {"SELECT COUNT(*) FROM [types Weapon] WHERE Id BETWEEN 0 AND 7", "8"},
        {"SELECT Name FROM [types Dice] WHERE Id = 0", "None"},
        {"SELECT Name FROM [types Alignment Flags] WHERE Id = 0", "Any"},
        // Feat type 1 is one that needs spell casting.
        {"SELECT Name FROM [types Feat] WHERE Id = 1", "Item Creation"},
        // An intelligent item's ego counts communication 4; curse type 3 names its sub type.
        {"SELECT Name FROM [types Intelligent Communication] WHERE Id = 4", "Telepathy"},
        {"SELECT Name FROM [types Curses] WHERE Id = 3", "Intermittent Functioning"},
        // Lesser and greater powers, purposes and dedicated powers of the facts; every power's
        // frequency has a name.
        {"SELECT (SELECT COUNT(*) FROM [types Intelligent Item Abilities]) || ' ' ||"
         " (SELECT COUNT(*) FROM [types Intelligent Item Extraordinary Powers]) || ' ' ||"
         " (SELECT COUNT(*) FROM [types Intelligent Item Purposes]) || ' ' ||"
         " (SELECT COUNT(*) FROM [types Intelligent Item Special Purpose Powers])",
         "22 22 11 17"},
        {"SELECT COUNT(*) FROM [types Intelligent Item Extraordinary Powers]"
         " WHERE Frequency NOT IN (SELECT Id FROM [types Frequency])",
         "0"},
    };
    // The query texts are plain ASCII, so fromLatin1 reads them unchanged, and each one is shown
    // with its own failure.
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(Value(QString::fromLatin1(sql)), QString::fromLatin1(expected)) << sql;
}

// Checks the bit layout of alignment ids 1 to 20: bits 1 and 2 for law, bits 8 and 16 for morals,
// bit 4 for neutral. For example, 9 is 1|8 with bit 4 clear, and 5 is 1|4 with bit 4 set. Each of
// ONEOFF0 to ONEOFF2 names a neighbour or -1.
TEST_F(BundledDatabase, AlignmentsAreConsistentBitSums)
{
    // A playable alignment is lawful, chaotic or neutral and good, evil or neutral;
    // its neighbours are playable too.
    const auto rows = sDb->query(QStringLiteral("SELECT ID, ONEOFF0, ONEOFF1, ONEOFF2 FROM [info Alignment] "
                                                "WHERE ID BETWEEN 1 AND 20"));
    ASSERT_TRUE(rows);
    // The range must hold exactly nine alignments, one for each of the three law values combined
    // with the three moral values.
    EXPECT_EQ(rows->size(), 9u);
    // Collects every id first, so any neighbour can be looked up whatever the row order.
    QList<int> ids;
    for (const Row& row : *rows)
        ids << row[0]->toInt();
    for (const Row& row : *rows) {
        const int id = row[0]->toInt();
        const int law = id & 3;
        const int moral = id & 24;
        // No bit above 16 may be set, so every id lies below 32.
        EXPECT_EQ(id & ~31, 0) << id;
        // Law value 3 would set both law bits at once, and moral 24 would set both moral bits,
        // neither of which is a single alignment.
        EXPECT_NE(law, 3) << id;
        EXPECT_NE(moral, 24) << id;
        // Bit 4 marks neutral on one axis or both.
        EXPECT_EQ((id & 4) != 0, law == 0 || moral == 0) << id;
        for (int c = 1; c <= 3; ++c) {
            const int other = row[c]->toInt();
            // -1 marks an empty neighbour slot and is skipped.
            if (other == -1)
                continue;
            EXPECT_TRUE(ids.contains(other)) << id << " names " << other;
            // One step: the two differ on exactly one axis.
            const bool sameLaw = (id & 3) == (other & 3);
            const bool sameMoral = (id & 24) == (other & 24);
            // Exactly one axis must match. For 9 and 5 the law bits are both 1 and the moral bits
            // are 8 and 0, so the check passes. An alignment naming itself matches on both axes
            // and fails.
            EXPECT_NE(sameLaw, sameMoral) << id << " and " << other;
        }
    }
}

// Each listed GUID must appear exactly once in its table, so a renumbered record and a duplicate
// both fail.
TEST_F(BundledDatabase, RecordsKnownByGuidCarryTheirFixedGuids)
{
    const std::pair<const char*, const char*> cases[] = {
        {"[info Skill]", "{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}"}, // Craft
        {"[info Skill]", "{abfdfeac-a579-4986-a3f9-c3f585587e73}"}, // Jump
        {"[info Skill]", "{d515ece3-0a1f-43a8-9485-f43f9ebb1615}"}, // Knowledge
        {"[info Skill]", "{2b86edd4-618d-423d-9256-8dfbd3c7d88b}"}, // Speak Language
        {"[info Language]", "{e3628ef2-a099-49f1-bb56-b996f64b04e9}"}, // Common
        {"[info Language]", "{9ac2b3f2-e101-48f3-a1a4-98fef94d61e4}"}, // Abyssal
        {"[info Spell Schools]", "{f54d8591-441e-4dd0-85f9-c326ffe1e1bb}"}, // Universal
        {"[info Exotic Material]", "{810adcb4-407d-470e-b2ad-98486607233b}"}, // Cold Iron
    };
    for (const auto& [table, guid] : cases)
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Guid = '%2'")
                            .arg(QString::fromLatin1(table), QString::fromLatin1(guid))),
                  QStringLiteral("1"))
            << table << " " << guid;
}

// Matching an upper-cased set GUID, and lower-case texts against stored mixed-case ones, needs
// case-insensitive collation on those columns, since SQLite's = otherwise compares bytes. The
// Skill query also checks that the stored spelling "Knowledge" is the one returned.
TEST_F(BundledDatabase, GuidsAndNamesCompareWithoutRegardToCase)
{
    EXPECT_EQ(Value(QStringLiteral("SELECT Title FROM [types Set] WHERE Guid = '%1'").arg(kSetCore.toUpper())),
              QStringLiteral("Core"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM [types Set] WHERE [Dir] = 'fauna register'")), QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("SELECT NAME FROM [info Skill] WHERE NAME = 'KNOWLEDGE'")), QStringLiteral("Knowledge"));
}

// Not a BundledDatabase test, so no SetUp check runs: an unset stage variable or a missing file
// shows up as a failed copy. The Connection is declared after the temporary folder, so it is
// closed before the folder and its copy are removed.
TEST(BundledDatabaseCopy, RowsInsertedWithoutAGuidGetAFreshOne)
{
    // Written to a copy: the staged database itself stays untouched.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.path() + QStringLiteral("/rules.sqlite");
    ASSERT_TRUE(QFile::copy(DatabasePath(), copy));
    Connection db(copy);
    ASSERT_TRUE(db.connected()) << db.error().toStdString();

    // Each INSERT succeeds with an empty result, which still converts to true. Neither names a
    // Guid, so the schema must supply one for each row.
    ASSERT_TRUE(db.query(QStringLiteral("INSERT INTO [info Feat Requirements] (Id, Type) VALUES ('%1', 4)").arg(kNullGuid)));
    ASSERT_TRUE(db.query(QStringLiteral("INSERT INTO [info Feat Requirements] (Id, Type) VALUES ('%1', 4)").arg(kNullGuid)));
    const auto rows = db.query(QStringLiteral("SELECT Guid FROM [info Feat Requirements] WHERE Id = '%1'").arg(kNullGuid));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    // Expects a random (version 4) GUID: the third group starts with 4, the fourth with 8, 9, a or
    // b, and all hex digits are lower case inside braces.
    const QRegularExpression guid(QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\}$"));
    EXPECT_TRUE(guid.match(*rows->at(0)[0]).hasMatch()) << rows->at(0)[0]->toStdString();
    EXPECT_TRUE(guid.match(*rows->at(1)[0]).hasMatch()) << rows->at(1)[0]->toStdString();
    // Two inserts must get two different GUIDs, not one repeated default.
    EXPECT_NE(rows->at(0)[0], rows->at(1)[0]);

    // A row without a set belongs to the core set; "none" GUIDs are never NULL.
    ASSERT_TRUE(db.query(QStringLiteral("INSERT INTO [info Template] (Name) VALUES ('Ghostly')")));
    // With no SetType given the row gets the core set's GUID, and with no Guid given it gets
    // kNullGuid. Both are compared as optional text.
    EXPECT_EQ(db.value(QStringLiteral("SELECT SetType FROM [info Template] WHERE Name = 'Ghostly'")), kSetCore);
    EXPECT_EQ(db.value(QStringLiteral("SELECT Guid FROM [info Template] WHERE Name = 'Ghostly'")), kNullGuid);
    // Giving Guid an explicit NULL must make the INSERT fail, so the column refuses NULL rather
    // than falling back to its default.
    EXPECT_FALSE(db.query(QStringLiteral("INSERT INTO [info Template] (Guid, Name) VALUES (NULL, 'Broken')")));
}

// Compares the whole staged GameModes.txt byte for byte, tabs and final newline included. Its
// second field must be the file name that DatabasePath opens.
TEST(StagedGameModes, NamesTheBundledDatabase)
{
    QFile file(StageDir() + QStringLiteral("/Database/GameModes.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("*\trules_v30e.sqlite\tR&&V 3e\tautopatch.SQL\tValtorHelp.chm\n"));
}

} // namespace

} // namespace schema_test
