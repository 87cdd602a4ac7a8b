#pragma once

#include "System/system_export.h"
#include <QFileInfo>
#include <QIcon>
#include <QListWidgetItem>
#include <QString>
#include <QTreeWidgetItem>
#include <QUuid>

class QListWidget;
class QTreeWidget;

// Shared state of the system's list rows: a caller's int, an item state (0x1 unusable,
// 0x2 error) and item flags (0x1 bold).
class VALTOR_SYSTEM_EXPORT UIItemBase
{
public:
    enum StateBits { StateUnusable = 0x1, StateError = 0x2 };
    enum FlagBits { FlagBold = 0x1 };

    UIItemBase() = default;
    UIItemBase(const UIItemBase&) = default;
    UIItemBase& operator=(const UIItemBase&) = default;
    virtual ~UIItemBase() = default;

    void SetData(int data) { mData = data; }
    int GetData() const { return mData; }
    int GetItemState() const { return mItemState; }
    // True when the state changed.
    virtual bool SetItemState(int state);
    void AddItemFlag(unsigned flags) { mItemFlags |= flags; }
    void RemoveItemFlag(unsigned flags) { mItemFlags &= ~flags; }
    bool HasItemFlag(unsigned flags) const { return (mItemFlags & flags) != 0; }

private:
    int mData = -1;
    int mItemState = 0;
    unsigned mItemFlags = 0;
};

// A list-box row; the caller inserts it into its list.
class VALTOR_SYSTEM_EXPORT UIListBoxItem : public QListWidgetItem, public UIItemBase
{
public:
    explicit UIListBoxItem(const QString& text = QString());
    UIListBoxItem(const UIListBoxItem& other);

    bool SetItemState(int state) override;
    QVariant data(int role) const override;
    QListWidgetItem* clone() const override { return new UIListBoxItem(*this); }
};

class VALTOR_SYSTEM_EXPORT UIListBoxGuidItem : public UIListBoxItem
{
public:
    explicit UIListBoxGuidItem(const QString& text = QString()) : UIListBoxItem(text) {}
    UIListBoxGuidItem(const UIListBoxGuidItem&) = default;
    QListWidgetItem* clone() const override { return new UIListBoxGuidItem(*this); }

    void SetGuid(const QUuid& guid) { mGuid = guid; }
    const QUuid& GetGuid() const { return mGuid; }

private:
    QUuid mGuid;
};

class VALTOR_SYSTEM_EXPORT UIListBoxDoubleGuidItem : public UIListBoxItem
{
public:
    explicit UIListBoxDoubleGuidItem(const QString& text = QString()) : UIListBoxItem(text) {}
    UIListBoxDoubleGuidItem(const UIListBoxDoubleGuidItem&) = default;
    QListWidgetItem* clone() const override { return new UIListBoxDoubleGuidItem(*this); }

    // Indexes other than 0 and 1 change nothing / give the null GUID.
    void setGuid(const QUuid& guid, int index);
    QUuid getGuid(int index) const;

private:
    QUuid mGuids[2];
};

// A file row showing the file's name up to its first point.
class VALTOR_SYSTEM_EXPORT UIFileInfoItem : public QListWidgetItem
{
public:
    explicit UIFileInfoItem(const QFileInfo& info);
    UIFileInfoItem(const UIFileInfoItem&) = default;
    QListWidgetItem* clone() const override { return new UIFileInfoItem(*this); }

    const QFileInfo& GetFileInfo() const { return mFileInfo; }

private:
    QFileInfo mFileInfo;
};

// A list-view row: bold, error and unusable rows are drawn as their state says; rows
// sort by key(), which subclasses replace to sort by numbers.
class VALTOR_SYSTEM_EXPORT UIListViewItem : public QTreeWidgetItem, public UIItemBase
{
public:
    explicit UIListViewItem(QTreeWidget* view);
    explicit UIListViewItem(QTreeWidgetItem* parent);
    UIListViewItem(QTreeWidget* view, QTreeWidgetItem* after);
    UIListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after);
    UIListViewItem(const UIListViewItem& other);

    bool SetItemState(int state) override;
    QVariant data(int column, int role) const override;
    // The sort key of a column; the column's text unless a subclass says otherwise.
    virtual QString key(int column, bool ascending) const;
    // By the view's sort column and order.
    bool operator<(const QTreeWidgetItem& other) const override;
    // As operator< sorted by that column in that order, also for a row not yet in a view.
    bool SortsBefore(const QTreeWidgetItem& other, int column, bool ascending) const;
    QTreeWidgetItem* clone() const override { return new UIListViewItem(*this); }

protected:
    static QString numberKey(int value);
};

class VALTOR_SYSTEM_EXPORT UIListViewOrderedItem : public UIListViewItem
{
public:
    explicit UIListViewOrderedItem(QTreeWidget* view) : UIListViewItem(view) {}
    explicit UIListViewOrderedItem(QTreeWidgetItem* parent) : UIListViewItem(parent) {}
    UIListViewOrderedItem(const UIListViewOrderedItem&) = default;
    QTreeWidgetItem* clone() const override { return new UIListViewOrderedItem(*this); }

    void setOrder(const int& order) { mOrder = order; }
    int order() const { return mOrder; }
    QString key(int column, bool ascending) const override;

private:
    int mOrder = 0;
};

class VALTOR_SYSTEM_EXPORT UIListViewGuidItem : public UIListViewItem
{
public:
    using UIListViewItem::UIListViewItem;
    UIListViewGuidItem(const UIListViewGuidItem&) = default;
    QTreeWidgetItem* clone() const override { return new UIListViewGuidItem(*this); }

    void SetGuid(const QUuid& guid) { mGuid = guid; }
    const QUuid& GetGuid() const { return mGuid; }

private:
    QUuid mGuid;
};

class VALTOR_SYSTEM_EXPORT UIListViewDoubleGuidItem : public UIListViewItem
{
public:
    using UIListViewItem::UIListViewItem;
    UIListViewDoubleGuidItem(const UIListViewDoubleGuidItem&) = default;
    QTreeWidgetItem* clone() const override { return new UIListViewDoubleGuidItem(*this); }

    void setGuid(const QUuid& guid, int index);
    QUuid getGuid(int index) const;

private:
    QUuid mGuids[2];
};

// Sorts one column by a number the caller keeps instead of by its text.
class VALTOR_SYSTEM_EXPORT UIListViewCompositeItem : public UIListViewGuidItem
{
public:
    using UIListViewGuidItem::UIListViewGuidItem;
    UIListViewCompositeItem(const UIListViewCompositeItem&) = default;
    QTreeWidgetItem* clone() const override { return new UIListViewCompositeItem(*this); }

    // Indexes outside 0 to 3 are ignored (getStore gives 0).
    void setStore(const int& value, int index);
    int getStore(int index) const;
    void setCompositeColumn(const int& column) { mCompositeColumn = column; }
    void setCompositeKey(const int& key) { mCompositeKey = key; }
    QString key(int column, bool ascending) const override;

private:
    int mStore[4] = {0, 0, 0, 0};
    int mCompositeColumn = -1;
    int mCompositeKey = -1;
};

// Sorts two columns by one or two numbers each.
class VALTOR_SYSTEM_EXPORT UIListViewSuperCompositeItem : public UIListViewGuidItem
{
public:
    using UIListViewGuidItem::UIListViewGuidItem;
    UIListViewSuperCompositeItem(const UIListViewSuperCompositeItem&) = default;
    QTreeWidgetItem* clone() const override { return new UIListViewSuperCompositeItem(*this); }

    // Out-of-range groups, indexes, n or k are ignored (getStore gives 0).
    void setStore(const int& value, int group, int index);
    int getStore(int group, int index) const;
    void setCompositeColumn(const int& column, int n);
    void setCompositeKey(const int& value, int n, int k);
    QString key(int column, bool ascending) const override;

private:
    int mStore[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int mCompositeColumns[2] = {-1, -1};
    int mKeys[2][2] = {{-1, -1}, {-1, -1}};
};

// A list-view row with a check box or radio button; radio rows among the same parent
// are exclusive, as the toolkit's check-list rows were.
class VALTOR_SYSTEM_EXPORT UICheckListViewItem : public QTreeWidgetItem, public UIItemBase
{
public:
    enum CheckType { RadioButton, CheckBox, Controller, RadioButtonController, CheckBoxController };

    UICheckListViewItem(QTreeWidget* view, const QString& text, CheckType type = CheckBox);
    UICheckListViewItem(QTreeWidgetItem* parent, const QString& text, CheckType type = CheckBox);
    // The sibling is not used: the row goes where the form without it puts it.
    UICheckListViewItem(QTreeWidget* view, QTreeWidgetItem* sibling, const QString& text, CheckType type = CheckBox);
    UICheckListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* sibling, const QString& text, CheckType type = CheckBox);
    UICheckListViewItem(const UICheckListViewItem& other);
    QTreeWidgetItem* clone() const override { return new UICheckListViewItem(*this); }

    CheckType checkType() const { return mCheckType; }
    bool isOn() const;
    void setOn(bool on);

    bool SetItemState(int state) override;
    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;

private:
    void init(const QString& text);

    CheckType mCheckType = CheckBox;
};

// A file row of a list view: column 0 shows the name up to the first point.
class VALTOR_SYSTEM_EXPORT UIFileInfoListViewItem : public QTreeWidgetItem
{
public:
    UIFileInfoListViewItem(QTreeWidget* view, const QFileInfo& info);
    UIFileInfoListViewItem(const UIFileInfoListViewItem&) = default;
    QTreeWidgetItem* clone() const override { return new UIFileInfoListViewItem(*this); }

    const QFileInfo& GetFileInfo() const { return mFileInfo; }

private:
    QFileInfo mFileInfo;
};

// An icon-view row (a list in icon mode); its state has no visible effect.
class VALTOR_SYSTEM_EXPORT UIIconViewItem : public QListWidgetItem, public UIItemBase
{
public:
    explicit UIIconViewItem(QListWidget* view);
    UIIconViewItem(QListWidget* view, const QString& text, const QPixmap& pixmap);
    UIIconViewItem(const UIIconViewItem&) = default;
    QListWidgetItem* clone() const override { return new UIIconViewItem(*this); }
};
