#pragma once

#include "Customize/customize_export.h"
#include "Customize/ClassFeatureBase.h"
#include "System/FCString.h"
#include "System/UIListItems.h"

#include <QUuid>

class QTreeWidgetItem;

// One row of the class's features, with the values of its database row.
class VALTOR_CUSTOMIZE_EXPORT ClassFeatureItem : public UIListViewItem
{
public:
    explicit ClassFeatureItem(QTreeWidget* view);

    QUuid mFeatureGuid;
    QUuid mDataGuid;
    int mLevel = 0;
    int mData = -1;
    int mVar1 = -1;
    int mVar2 = -1;
    FCString mNotes;
};

// The features a class gains level by level. Add and Remove write at once; OK and Cancel only
// close the dialog.
class VALTOR_CUSTOMIZE_EXPORT ClassFeature : public ClassFeatureBase
{
    Q_OBJECT

public:
    explicit ClassFeature(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~ClassFeature() override;

    void SetupForClass(const QUuid& classGuid, bool editable);
    int GetFeatureType() const { return mFeatureType; }

public slots:
    void slot_add();
    void slot_remove();
    void slot_selected(QTreeWidgetItem* item);
    void slot_FeatureChanged(int index);
    void slot_VarChanged(int index);
    void slot_DataChanged(int index);
    void valueChanged(int value);

private:
    void UpdateList();
    void FillVariables(QComboBox* combo);
    void Off(QComboBox* combo);
    QString InfoText(int type, const ClassFeatureItem* row) const;

    QUuid mClassGuid;
    int mFeatureType = -1;
};
