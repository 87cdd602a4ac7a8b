#pragma once

#include "System/system_export.h"
#include "System/FCString.h"

#include <QColor>
#include <QList>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QString>

class QFile;
class QIODevice;
class QStyle;

// One colour entry of a skin: a role name as written in the colour file and its colour.
class VALTOR_SYSTEM_EXPORT StyleTrait
{
public:
    enum Type {
        None = 0,
        Static,
        Base,
        Button,
        Text,
        ForegroundText,
        Background,
        ButtonText,
        BrightText,
        Highlight,
        HighlightedText,
        Light,
        Dark,
        Mid,
        Midlight,
        Shadow,
        LabelText,
        TotalText,
        UnusableText,
        ErrorText,
        TypeCount
    };

    StyleTrait() = default;
    StyleTrait(const QString& name, int red, int green, int blue);

    // Also sets the type: the role whose name matches exactly, 0 for any other name.
    void setName(const QString& name);
    const QString& name() const { return mName; }
    void setColor(const QColor& color) { mColor = color; }
    const QColor& color() const { return mColor; }
    Type type() const { return mType; }
    bool isValid() const { return mType >= Static && mType <= ErrorText; }

    // The role's name as the colour files write it; empty outside the table.
    static QString TypeName(int type);

private:
    QString mName;
    QColor mColor{0, 0, 0};
    Type mType = None;
};

// A skin: colours for enabled and disabled widgets read from two text files, over the
// toolkit's Windows look.
class VALTOR_SYSTEM_EXPORT Style : public QProxyStyle
{
    Q_OBJECT

public:
    Style();
    ~Style() override;

    // Never null: the trait found, or the magenta "Missing" trait.
    StyleTrait* findTrait(const QString& name, bool disabled) const;
    // Never null: the trait found, the application palette's colour through the shared
    // "OsColor" trait (overwritten by the next such lookup), or "Missing".
    StyleTrait* findTrait(StyleTrait::Type type, bool disabled) const;

    // Takes ownership of the trait.
    void push_back(StyleTrait* trait, bool disabled);

    const QList<StyleTrait*>& traits(bool disabled) const { return disabled ? mDisabledTraits : mActiveTraits; }
    bool activeLoaded() const { return mActiveLoaded; }
    bool disabledLoaded() const { return mDisabledLoaded; }
    const QPalette& savedPalette() const { return mSavedPalette; }

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    static StyleTrait* MissingTrait();
    static StyleTrait* OsColorTrait();

protected:
    // Reads a colour file: a closed file is read whole first, and only when it is a
    // regular file of at most 64 KB (a refused one is reported once); an open one as it is.
    void load(QFile& file, bool disabled);
    void parse(QIODevice& file, bool disabled);

    QList<StyleTrait*> mActiveTraits;
    bool mActiveLoaded = false;
    QList<StyleTrait*> mDisabledTraits;
    bool mDisabledLoaded = false;
    QPalette mSavedPalette;
};

// The skin of one kind of window at one depth (1 the window, 2 its pages, -1 no image).
class VALTOR_SYSTEM_EXPORT StyleInstance : public Style
{
    Q_OBJECT

public:
    StyleInstance(int depth, const FCString& family);

    void setType(int index) { mStyleIndex = index; }
    int styleType() const { return mStyleIndex; }
    void setDepth(int depth) { mDepth = depth; }
    int depth() const { return mDepth; }
    const FCString& family() const { return mFamily; }

    // The background image file for this depth; empty for depth -1.
    QString layerPath() const;

    void polish(QWidget* widget) override;
    using Style::polish;

private:
    int mDepth;
    FCString mFamily;
    int mStyleIndex = 0;
};

// The application-wide style: sets the application palette from the generic skin.
class VALTOR_SYSTEM_EXPORT StyleMain : public Style
{
    Q_OBJECT

public:
    StyleMain();

    void polish(QApplication* application) override;
    void unpolish(QApplication* application) override;
    using Style::polish;
    using Style::unpolish;
};

// A pixmap read through the file layer, so it may also come from a packed archive.
class VALTOR_SYSTEM_EXPORT FCPixmap : public QPixmap
{
public:
    FCPixmap() = default;
    explicit FCPixmap(const QString& path);
    FCPixmap(const FCPixmap&) = default;
    FCPixmap& operator=(const FCPixmap&) = default;

    // False when the file does not open (pixmap unchanged); true once it was read,
    // even when it held no readable image.
    bool load(const QString& path);
};

// The shared skin of a window kind and depth (1 to 16), created on first use.
VALTOR_SYSTEM_EXPORT QStyle* GetStyle(int index);
VALTOR_SYSTEM_EXPORT void StartUpStyles();
VALTOR_SYSTEM_EXPORT void ShutDownStyles();
