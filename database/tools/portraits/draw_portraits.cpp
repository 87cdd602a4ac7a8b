// Draws the bundled portraits into app/share/Portraits/{PC,User,BST}: simple head-and-shoulders
// figures on a coloured ground, written as JPEG. Build and run from the source root:
//   g++ -std=c++20 -fPIC database/tools/portraits/draw_portraits.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw_portraits
//   QT_QPA_PLATFORM=offscreen /tmp/draw_portraits app/share/Portraits
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>

namespace {

// Every portrait shares this size; x = 64 is its centre, and the figures below are drawn around
// it.
constexpr int kWidth = 128;
constexpr int kHeight = 160;

// Each figure gets at most one of these extras, and kPlain draws none.
enum Feature { kPlain, kPointedEars, kBeard, kTusks };

// file is the path below the output folder without an extension, and its first part names the
// subfolder. The colours are strings QColor parses, such as "#rrggbb". headScale widens or narrows
// the head, hair, round ears, beard and shoulders.
struct Figure
{
    const char* file;
    const char* ground;
    const char* skin;
    const char* hair;
    const char* clothes;
    Feature feature;
    double headScale;
};

void Ground(QPainter& p, const QColor& colour)
{
    // The gradient runs down the full height, from a lighter tint of the colour at the top to a
    // darker shade at the bottom.
    QLinearGradient gradient(0, 0, 0, kHeight);
    gradient.setColorAt(0, colour.lighter(140));
    gradient.setColorAt(1, colour.darker(250));
    p.fillRect(0, 0, kWidth, kHeight, gradient);
}

// Shapes are painted back to front, so each later shape covers the earlier ones: shoulders and
// neck, ears, head, hair, beard, then the face on top.
QImage Person(const Figure& f)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Ground(p, QColor(f.ground));
    p.setPen(Qt::NoPen);
    const QColor skin(f.skin);
    const double s = f.headScale;
    // Shoulders and neck.
    p.setBrush(QColor(f.clothes));
    // Centred on x = 64 with width 96 * s, so s = 1.0 spans x 16 to 112. It reaches y = 186, below
    // the 160-pixel image, so only its top corners show rounded.
    p.drawRoundedRect(QRectF(64 - 48 * s, 116, 96 * s, 70), 28, 28);
    p.setBrush(skin.darker(110));
    p.drawRect(QRectF(56, 96, 16, 24));
    // Ears behind the head.
    p.setBrush(skin);
    // The pointed ears use fixed points and do not follow headScale.
    if (f.feature == kPointedEars) {
        p.drawPolygon(QPolygonF({QPointF(40, 74), QPointF(20, 48), QPointF(44, 62)}));
        p.drawPolygon(QPolygonF({QPointF(88, 74), QPointF(108, 48), QPointF(84, 62)}));
    } else {
        // Round ears sit at ±26 * s, the head's own horizontal radius, so the head drawn next
        // covers their inner half.
        p.drawEllipse(QPointF(64 - 26 * s, 74), 5, 8);
        p.drawEllipse(QPointF(64 + 26 * s, 74), 5, 8);
    }
    // Head and hair.
    p.drawEllipse(QPointF(64, 72), 26 * s, 32 * s);
    p.setBrush(QColor(f.hair));
    QPainterPath hair;
    // The hair is a closed crescent: the first curve arches over the crown from left to right and
    // the second returns lower. Both curves meet 2 * s wider than the head on each side.
    hair.moveTo(64 - 28 * s, 70);
    hair.cubicTo(64 - 30 * s, 30, 64 + 30 * s, 30, 64 + 28 * s, 70);
    hair.cubicTo(64 + 20 * s, 50, 64 - 20 * s, 50, 64 - 28 * s, 70);
    p.drawPath(hair);
    if (f.feature == kBeard) {
        QPainterPath beard;
        beard.moveTo(64 - 24 * s, 80);
        // The beard is the same kind of crescent turned downwards over the chin; the mouth, drawn
        // later, stays visible on top of it.
        beard.cubicTo(64 - 24 * s, 128, 64 + 24 * s, 128, 64 + 24 * s, 80);
        beard.cubicTo(64 + 12 * s, 92, 64 - 12 * s, 92, 64 - 24 * s, 80);
        p.drawPath(beard);
    }
    // Eyes, nose and mouth.
    p.setBrush(Qt::white);
    // Whites and pupils share centres, so each dark pupil sits in the middle of its white. The
    // face features use fixed points whatever headScale is.
    p.drawEllipse(QPointF(54, 72), 4, 3);
    p.drawEllipse(QPointF(74, 72), 4, 3);
    p.setBrush(QColor(40, 30, 20));
    p.drawEllipse(QPointF(54, 72), 2, 2);
    p.drawEllipse(QPointF(74, 72), 2, 2);
    p.setPen(QPen(skin.darker(140), 2));
    p.drawLine(QPointF(64, 76), QPointF(62, 84));
    p.setPen(QPen(QColor(122, 59, 42), 2));
    // Angles are in sixteenths of a degree, so the arc starts at 200° and runs 140° on to 340°.
    // That is the lower part of the ellipse, which gives a smile.
    p.drawArc(QRectF(56, 84, 16, 8), 200 * 16, 140 * 16);
    if (f.feature == kTusks) {
        // The pen is cleared first, or the tusks would get the 2-pixel mouth outline.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 235, 210));
        p.drawPolygon(QPolygonF({QPointF(56, 92), QPointF(58, 84), QPointF(60, 92)}));
        p.drawPolygon(QPolygonF({QPointF(68, 92), QPointF(70, 84), QPointF(72, 92)}));
    }
    return image;
}

QImage Wolf()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Ground(p, QColor(53, 80, 107));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 110, 110));
    // The ears are painted before the head ellipse, which partly covers them.
    p.drawPolygon(QPolygonF({QPointF(32, 34), QPointF(52, 70), QPointF(28, 72)}));
    p.drawPolygon(QPolygonF({QPointF(96, 34), QPointF(76, 70), QPointF(100, 72)}));
    p.setBrush(QColor(140, 140, 140));
    p.drawEllipse(QPointF(64, 84), 36, 32);
    p.setBrush(QColor(185, 185, 185));
    p.drawPolygon(QPolygonF({QPointF(44, 94), QPointF(84, 94), QPointF(74, 140), QPointF(54, 140)}));
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QPointF(64, 138), 8, 6);
    p.setBrush(QColor(242, 209, 58));
    p.drawEllipse(QPointF(50, 80), 5, 4);
    p.drawEllipse(QPointF(78, 80), 5, 4);
    return image;
}

QImage Dragon()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Ground(p, QColor(122, 47, 47));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(201, 180, 88));
    // Horns come first, then the head and snout, which partly cover them; the eyes and nostrils
    // come last.
    p.drawPolygon(QPolygonF({QPointF(40, 60), QPointF(26, 14), QPointF(56, 52)}));
    p.drawPolygon(QPolygonF({QPointF(88, 60), QPointF(102, 14), QPointF(72, 52)}));
    p.setBrush(QColor(47, 122, 61));
    p.drawEllipse(QPointF(64, 78), 34, 28);
    p.drawPolygon(QPolygonF({QPointF(38, 86), QPointF(90, 86), QPointF(80, 144), QPointF(48, 144)}));
    p.setBrush(QColor(242, 163, 58));
    p.drawPolygon(QPolygonF({QPointF(44, 70), QPointF(58, 75), QPointF(44, 80)}));
    p.drawPolygon(QPolygonF({QPointF(84, 70), QPointF(70, 75), QPointF(84, 80)}));
    p.setBrush(QColor(15, 15, 15));
    p.drawEllipse(QPointF(56, 138), 3, 2);
    p.drawEllipse(QPointF(72, 138), 3, 2);
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    // Created before any drawing; the offscreen platform named in the header lets it start without
    // a display.
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_portraits FOLDER\n");
        return 1;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const Figure people[] = {
        {"PC/Human", "#4a6fa5", "#e8c39e", "#5b3a1e", "#8b1e1e", kPlain, 1.0},
        {"PC/Dwarf", "#7a5c3a", "#d9a77c", "#a0522d", "#4b5d3a", kBeard, 1.05},
        {"PC/Elf", "#3f7f5f", "#f1d3b3", "#e8d27a", "#2e5e3e", kPointedEars, 0.92},
        {"PC/Gnome", "#8a6fb0", "#e9b995", "#f0f0f0", "#b8860b", kPlain, 0.85},
        {"PC/Half-Elf", "#4f8a8b", "#e2b892", "#2b2b2b", "#5a3f8a", kPointedEars, 0.96},
        {"PC/Half-Orc", "#6b6b3a", "#8fae6a", "#1f1f1f", "#5c4033", kTusks, 1.08},
        {"PC/Halfling", "#b07a4f", "#f0c8a0", "#6b4226", "#3a6b8a", kPlain, 0.82},
        {"User/Traveller", "#556b7f", "#d7a983", "#303030", "#6d4c2f", kPlain, 1.0},
    };
    bool ok = true;
    // Builds root/name.jpg and first creates its folder, so "PC/Elf" gives root/PC. The quality is
    // 88 on Qt's 0 to 100 scale.
    auto save = [&](const QImage& image, const QString& name) {
        const QString path = root + QLatin1Char('/') + name + QStringLiteral(".jpg");
        QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
        // A failed write is reported and marks the run as failed, but the remaining portraits are
        // still drawn.
        if (!image.save(path, "JPG", 88)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            ok = false;
        }
    };
    for (const Figure& figure : people)
        save(Person(figure), QString::fromLatin1(figure.file));
    save(Wolf(), QStringLiteral("BST/Wolf"));
    save(Dragon(), QStringLiteral("BST/Dragon"));
    return ok ? 0 : 1;
}
