/*
 * Builds a throwaway skin tree of colour lists and layer bitmaps under a temporary directory,
 * points the application path at it and starts the style system, then checks the skins that
 * GetStyle hands out. Colour lines are fed one at a time through TestStyle to check how names,
 * roles and channels are read. A second Style object checks the fallbacks to the application
 * palette and to the shared missing trait. Widget tests show skinned windows, labels and list rows
 * and compare drawn pixels against the written colours. initTestCase must run first, since every
 * later lookup reads the files it writes, and cleanupTestCase shuts the styles down at the end.
 */
#include "System/DOptions.h"
#include "tests/common/ReportRecorder.h"
#include "System/Style.h"
#include "System/UIListItems.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QTest>
#include <sys/stat.h>

namespace {
// Exposes the protected reader.
class TestStyle : public Style
{
public:
    // The QFile is handed to load unopened, so a path that does not exist, as in fallbacks(),
    // reaches load as a file it cannot open; the disabled flag picks which of the two trait lists
    // the read fills.
    void read(const QString& path, bool disabled)
    {
        QFile file(path);
        load(file, disabled);
    }
};

void writeFile(const QString& path, const QByteArray& content)
{
    // Creates the parent folders first, so nested paths such as Character/Active.txt work on an
    // empty temporary directory.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // QVERIFY inside a helper returns only from the helper; the failure is still recorded, but the
    // calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void writeLayer(const QString& path, const QColor& color)
{
    // An 8 by 8 solid image puts the colour in every pixel, so tests can read pixel (0, 0) of the
    // layer or of a window tiled with it, and pixmapReadsThroughTheFileLayer expects this 8 by 8
    // size.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(path, "BMP"));
}
}

class SkinsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every path below lives in this directory, so an invalid one would make all later checks
        // meaningless.
        QVERIFY(mDir.isValid());
        const QString styles = mDir.path() + QStringLiteral("/Art/Styles/");
        // Character gets both colour lists and two layer images; its colours are distinct values
        // that the widget tests look for again, e.g. LabelText (96, 48, 16) for sunken panel
        // labels and UnusableText for unusable rows.
        writeFile(styles + QStringLiteral("Character/Active.txt"),
                  "Base (250, 244, 228)\nLabelText (96,48,16)\nUnusableText (133, 124, 102)\n"
                  "Text (1, 2, 3)\nBackground (222, 206, 170)\n");
        writeFile(styles + QStringLiteral("Character/Disabled.txt"), "Text (9, 9, 9)\n");
        writeLayer(styles + QStringLiteral("Character/Layer1.bmp"), QColor(10, 200, 30));
        writeLayer(styles + QStringLiteral("Character/Layer2.bmp"), QColor(200, 10, 30));
        // Generic has only an active list with Background and Base, which
        // applicationStyleSetsThePalette reads back as the application palette.
        writeFile(styles + QStringLiteral("Generic/Active.txt"), "Background (12, 34, 56)\nBase (200, 201, 202)\n");
        // The files and the application path are in place before StartUpStyles; the Treasure,
        // Monster and Roll files written later are only refused during the GetStyle lookups in
        // pipesDevicesAndHugeFilesAreNotRead.
        DOptions::SetAppPath(mDir.path());
        StartUpStyles();
    }

    void cleanupTestCase() { ShutDownStyles(); }

    void getStyleCachesEachIndex()
    {
        // A second lookup of the same index must return the identical pointer, not a newly built
        // style.
        QStyle* first = GetStyle(1);
        QVERIFY(first != nullptr);
        QCOMPARE(GetStyle(1), first);
        // Index 2 is the Character family at depth 2, built from Layer2.bmp and the Character
        // Active.txt list.
        auto* page = qobject_cast<StyleInstance*>(GetStyle(2));
        QVERIFY(page != nullptr);
        QVERIFY(page != first);
        QCOMPARE(page->family(), FCString("Character"));
        QCOMPARE(page->depth(), 2);
        QCOMPARE(page->styleType(), 2);
        QVERIFY(page->layerPath().endsWith(QStringLiteral("Character/Layer2.bmp")));
        QCOMPARE(page->findTrait(StyleTrait::Base, false)->color(), QColor(250, 244, 228));

        auto* generic = qobject_cast<StyleInstance*>(GetStyle(16));
        QCOMPARE(generic->family(), FCString("Generic"));
        QCOMPARE(qobject_cast<StyleInstance*>(GetStyle(9))->family(), FCString("House"));
        // Indices just outside 1 to 16, and a far one, must all return null.
        for (int index : {-1, 0, 17, 100})
            QVERIFY(GetStyle(index) == nullptr);
    }

    // Rows with type 0 are names that matched no role: a leading blank, a two-word name or an
    // unknown word; such lines still make a trait, but with black as its colour.
    void parsing_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QColor>("color");
        QTest::newRow("blanks after commas") << QByteArray("Base (255, 128, 7)\n") << "Base" << 2 << QColor(255, 128, 7);
        QTest::newRow("no blanks") << QByteArray("Base (255,128,7)\n") << "Base" << 2 << QColor(255, 128, 7);
        QTest::newRow("tab and carriage return")
            << QByteArray("Highlight\t( 10,20 ,30)\r\n") << "Highlight" << 9 << QColor(10, 20, 30);
        QTest::newRow("leading blank") << QByteArray(" Base (1,2,3)\n") << " Base" << 0 << QColor(0, 0, 0);
        QTest::newRow("unknown role") << QByteArray("Frame (1,2,3)\n") << "Frame" << 0 << QColor(0, 0, 0);
        // Without a blank before the bracket no name is split off: the trait has an empty name, no
        // role and black.
        QTest::newRow("no space") << QByteArray("Base(1,2,3)\n") << "" << 0 << QColor(0, 0, 0);
        // Missing channels read as 0, so (7) gives (7, 0, 0).
        QTest::newRow("missing parts") << QByteArray("Button (7)\n") << "Button" << 3 << QColor(7, 0, 0);
        // Channels are clamped to 0..255: 300 becomes 255 and -4 becomes 0.
        QTest::newRow("out of range") << QByteArray("Dark (300, -4, 12)\n") << "Dark" << 12 << QColor(255, 0, 12);
        QTest::newRow("two words") << QByteArray("Label Text (1,2,3)\n") << "Label Text" << 0 << QColor(0, 0, 0);
        // The rest of a line past 127 characters is read as the next line.
        QTest::newRow("long line") << (QByteArray("Text") + QByteArray(130, ' ') + "(1,2,3)\n") << "Text" << 4 << QColor(0, 0, 0);
    }

    void parsing()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QColor, color);
        const QString path = mDir.filePath(QStringLiteral("colours.txt"));
        // The three lines ahead of the row's line, a numeric name, a blank line and one with no
        // name, must yield no trait, so the single trait checked is the row's own. For the long
        // line, 'Text' plus 123 blanks fills the first 127 characters and gives Text with no
        // colour; the rest, blanks then (1,2,3), is like the nameless line.
        writeFile(path, "123 (1, 2, 3)\n\n(4,5,6)\n" + line);
        TestStyle style;
        style.read(path, false);
        QCOMPARE(style.traits(false).size(), 1);
        const StyleTrait* trait = style.traits(false).first();
        QCOMPARE(trait->name(), name);
        QCOMPARE(int(trait->type()), type);
        QCOMPARE(trait->color(), color);
        // Lookup by the parsed name must return the same object that traits() holds.
        QCOMPARE(style.findTrait(name, false), trait);
    }

    void fallbacks()
    {
        TestStyle style;
        // A missing file leaves both lists empty rather than failing the read.
        style.read(mDir.filePath(QStringLiteral("missing.txt")), false);
        QVERIFY(style.traits(false).isEmpty());
        const QPalette palette = QApplication::palette();

        // Nothing loaded: the application palette, or Missing for roles it lacks.
        QCOMPARE(style.findTrait(StyleTrait::Base, false)->color(), palette.color(QPalette::Active, QPalette::Base));
        // The Base fallback is the object Style::OsColorTrait() returns, carrying the palette
        // colour checked above.
        QCOMPARE(style.findTrait(StyleTrait::Base, false), Style::OsColorTrait());
        QCOMPARE(style.findTrait(StyleTrait::Text, true)->color(), palette.color(QPalette::Disabled, QPalette::Text));
        // ErrorText has no palette counterpart, so it falls to the missing trait, magenta (255, 0,
        // 255).
        QCOMPARE(style.findTrait(StyleTrait::ErrorText, false), Style::MissingTrait());
        QCOMPARE(Style::MissingTrait()->color(), QColor(255, 0, 255));
        // UnusableText takes the palette's disabled Text colour.
        QCOMPARE(style.findTrait(StyleTrait::UnusableText, false)->color(), palette.color(QPalette::Disabled, QPalette::Text));
        // A lookup by name has no palette role to fall back on and yields the missing trait.
        QCOMPARE(style.findTrait(QStringLiteral("Base"), true), Style::MissingTrait());

        // A disabled file with any entry sends missing roles to the active list.
        const QString active = mDir.filePath(QStringLiteral("active.txt"));
        const QString disabled = mDir.filePath(QStringLiteral("disabled.txt"));
        writeFile(active, "Base (1,1,1)\nText (2,2,2)\n");
        writeFile(disabled, "Text (3,3,3)\n");
        style.read(active, false);
        // With only an active file read, a disabled lookup by role still goes to the disabled
        // palette, while the same lookup by name finds the active entry.
        QCOMPARE(style.findTrait(StyleTrait::Base, true)->color(), palette.color(QPalette::Disabled, QPalette::Base));
        QCOMPARE(style.findTrait(QStringLiteral("Base"), true)->color(), QColor(1, 1, 1));
        QCOMPARE(style.findTrait(StyleTrait::Dark, true)->color(), palette.color(QPalette::Disabled, QPalette::Dark));
        // Once the disabled list holds an entry, roles it lacks come from the active list (Base)
        // or, failing that, from the active palette (Dark), not from the disabled palette.
        style.read(disabled, true);
        QCOMPARE(style.findTrait(StyleTrait::Text, true)->color(), QColor(3, 3, 3));
        QCOMPARE(style.findTrait(StyleTrait::Base, true)->color(), QColor(1, 1, 1));
        QCOMPARE(style.findTrait(StyleTrait::Dark, true)->color(), palette.color(QPalette::Active, QPalette::Dark));
    }

    void windowSkinPaintsTheLayerAndLabels()
    {
        // Widgets inside a skinned window are polished by the application style.
        QApplication::setStyle(new StyleMain);
        QWidget window;
        // GetStyle(1) draws with Layer1.bmp and the Character colours, as the checks below expect.
        window.setStyle(GetStyle(1));
        auto* layout = new QVBoxLayout(&window);
        auto* panel = new QLabel(QStringLiteral("Strength"), &window);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        auto* plain = new QLabel(QStringLiteral("Total"), &window);
        plain->setFrameStyle(QFrame::Box | QFrame::Sunken);
        auto* view = new QTreeWidget(&window);
        auto* row = new UIListViewItem(view);
        row->setText(0, QStringLiteral("Cleave"));
        // State 1 is the unusable state; the row's foreground is checked further down.
        row->SetItemState(1);
        layout->addWidget(panel);
        layout->addWidget(plain);
        layout->addWidget(view);
        window.resize(200, 200);
        window.show();
        // The checks read the polished palette and grab drawn pixels, so the window must be
        // exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QBrush background = window.palette().brush(QPalette::Active, QPalette::Window);
        QVERIFY(!background.texture().isNull());
        // The window brush is textured with the layer image, so its first pixel is the Layer1
        // green, and the grab at (1, 1) shows the same green actually drawn.
        QCOMPARE(background.texture().toImage().pixelColor(0, 0), QColor(10, 200, 30));
        QCOMPARE(window.palette().color(QPalette::Active, QPalette::Base), QColor(250, 244, 228));
        // The disabled Text colour comes from Character/Disabled.txt, not from the active list's
        // (1, 2, 3).
        QCOMPARE(window.palette().color(QPalette::Disabled, QPalette::Text), QColor(9, 9, 9));
        QCOMPARE(window.grab().toImage().pixelColor(1, 1), QColor(10, 200, 30));

        // Sunken labels take their text colour from the skin by frame shape.
        QCOMPARE(panel->palette().color(QPalette::Active, panel->foregroundRole()), QColor(96, 48, 16));
        // The text is drawn in that colour, not only stored in the palette.
        const QImage drawn = panel->grab().toImage();
        bool found = false;
        // Scans the whole grab row by row, stopping at the first pixel in the LabelText colour.
        for (int y = 0; y < drawn.height() && !found; ++y)
            for (int x = 0; x < drawn.width() && !found; ++x)
                found = drawn.pixelColor(x, y) == QColor(96, 48, 16);
        QVERIFY(found);
        // Sunken panels also switch their background role to Base.
        QCOMPARE(panel->backgroundRole(), QPalette::Base);
        // A Box frame does not match, so it keeps the application Text colour.
        QCOMPARE(plain->palette().color(QPalette::Active, plain->foregroundRole()),
                 QApplication::palette().color(QPalette::Active, QPalette::Text));
        // Restores Fusion so the StyleMain set above does not carry into later test functions,
        // which expect a stock application style.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

        // The unusable row in the skinned window takes UnusableText (133, 124, 102).
        QCOMPARE(row->foreground(0).color(), QColor(133, 124, 102));
        QTreeWidget bare;
        auto* bareRow = new UIListViewItem(&bare);
        bareRow->SetItemState(1);
        // In a tree outside any skinned window the same state sets no foreground at all.
        QCOMPARE(bareRow->data(0, Qt::ForegroundRole), QVariant());
    }

    void missingImageKeepsAColour()
    {
        // House has no files at all here: palette colours, and a plain background.
        QWidget window;
        window.setStyle(GetStyle(9));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // With no layer image the window brush is a plain solid colour instead of a texture.
        QCOMPARE(window.palette().brush(QPalette::Active, QPalette::Window).style(), Qt::SolidPattern);
    }

    void pixmapReadsThroughTheFileLayer()
    {
        // Loads the 8 by 8 layer written in initTestCase.
        FCPixmap pixmap(mDir.path() + QStringLiteral("/Art/Styles/Character/Layer1.bmp"));
        QCOMPARE(pixmap.size(), QSize(8, 8));
        // A file that does not open leaves the pixmap as it was.
        QVERIFY(!pixmap.load(mDir.filePath(QStringLiteral("none.bmp"))));
        QCOMPARE(pixmap.size(), QSize(8, 8));
        // A file that opens counts as read even when it holds no image.
        const QString text = mDir.filePath(QStringLiteral("not-an-image.bmp"));
        writeFile(text, "Base (1,2,3)\n");
        FCPixmap empty;
        QVERIFY(empty.load(text));
        QVERIFY(empty.isNull());
    }

    void pipesDevicesAndHugeFilesAreNotRead()
    {
        // A pipe would hold start-up for good, a link to /dev/zero would never end: skin
        // files are read only as regular files of at most 64 KB, and a refusal is told once.
        const QString styles = mDir.path() + QStringLiteral("/Art/Styles/");
        // Treasure and Monster folders are made by hand because a FIFO and a link are placed in
        // them; the Roll folder comes from writeFile.
        QDir().mkpath(styles + QStringLiteral("Treasure"));
        QDir().mkpath(styles + QStringLiteral("Monster"));
        const QString pipe = styles + QStringLiteral("Treasure/Active.txt");
        const QString zero = styles + QStringLiteral("Monster/Active.txt");
        const QString huge = styles + QStringLiteral("Roll/Active.txt");
        // mkfifo returns 0 on success; the named pipe sits where Treasure's colour list is looked
        // for.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
        // 70000 bytes of blanks push the file past the 65536-byte limit even though it ends in a
        // valid line.
        writeFile(huge, QByteArray(70000, ' ') + "Base (1, 2, 3)\n");
        QVERIFY(mkfifo(QFile::encodeName(styles + QStringLiteral("Treasure/Layer1.bmp")).constData(), 0644) == 0);

        // Records reports raised from here on, so only refusals caused by the lookups below are
        // counted.
        ReportRecorder reports;
        // Each looked-up style must still exist and fall back to the missing trait for ErrorText,
        // whatever happened to its files.
        for (int index : {5, 6, 7, 8, 11}) {
            auto* skin = qobject_cast<StyleInstance*>(GetStyle(index));
            QVERIFY(skin != nullptr);
            QCOMPARE(skin->findTrait(StyleTrait::ErrorText, false), Style::MissingTrait());
        }
        // Five lookups give exactly three reports, one per refused file.
        QCOMPARE(reports.count(), 3);
        QVERIFY(reports.saw(pipe + QStringLiteral(" was not read: it is not a regular file.")));
        QVERIFY(reports.saw(zero + QStringLiteral(" was not read: it is not a regular file.")));
        QVERIFY(reports.saw(huge + QStringLiteral(" was not read: it is larger than 65536 bytes.")));

        // The layer image of such a skin is a plain colour.
        FCPixmap image;
        // The FIFO layer is refused like the colour list, so load returns false instead of waiting
        // on the pipe.
        QVERIFY(!image.load(styles + QStringLiteral("Treasure/Layer1.bmp")));
    }

    void applicationStyleSetsThePalette()
    {
        const QColor before = QApplication::palette().color(QPalette::Active, QPalette::Window);
        // StyleMain as the application style replaces the palette with Generic's colours;
        // Background fills the Window role in both the active and the disabled group.
        QApplication::setStyle(new StyleMain);
        QCOMPARE(QApplication::palette().color(QPalette::Active, QPalette::Window), QColor(12, 34, 56));
        QCOMPARE(QApplication::palette().color(QPalette::Disabled, QPalette::Window), QColor(12, 34, 56));
        QCOMPARE(QApplication::palette().color(QPalette::Active, QPalette::Base), QColor(200, 201, 202));
        // Switching to Fusion must bring back the Window colour seen before.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QCOMPARE(QApplication::palette().color(QPalette::Active, QPalette::Window), before);
    }

private:
    // Owns the whole skin tree, which is removed when the test object is destroyed after the run.
    QTemporaryDir mDir;
};

// Creates the QApplication the widget tests need and runs each slot in declaration order.
QTEST_MAIN(SkinsTest)
#include "SkinsTest.moc"
