#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_RecordPage.h"

#include <QString>
#include <QStringList>
#include <QUuid>

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// A record page whose records are linked to records of another kind through a link table, as
// gods are to domains: the record list over New, Remove and Accept, the record's fields with
// its name, and below them the records to link (greyed where linked or while the record
// cannot be changed) beside the linked ones. Shipped records are shown read-only.
class VALTOR_CUSTOMIZE_EXPORT DB_LinkedRecordPage : public DB_RecordPage
{
    Q_OBJECT

public:
    ~DB_LinkedRecordPage() override;

    void ActivatePage() override;

    QLabel* TextName;
    QLineEdit* mName;
    QLabel* TextText = nullptr;
    QTreeWidget* mFromList = nullptr;
    QTreeWidget* mToList = nullptr;

public slots:
    void slot_linkAdd();
    void slot_linkDelete();
    void slot_linkSelected(QTreeWidgetItem* item);

protected:
    // The form's first parts, made in this order: the record list, the record buttons, the
    // fields' frame with the name's caption and field. The link table's columns name this
    // page's record and the linked one.
    DB_LinkedRecordPage(QWidget* parent, const char* name, Qt::WindowFlags flags, const QString& recordColumn,
                        const QString& linkedColumn);

    // Form parts in the order the forms make them: the caption of the text field; a link list
    // of the box; the link lists laid out with the add and remove buttons between them; and
    // last the page's rows top to bottom with the tab order of its first widgets.
    QLabel* MakeTextCaption(int width);
    QTreeWidget* MakeLinkList(QWidget* box, const char* name, int width, int height, const QStringList& columns);
    void LayOutLinks(QWidget* box, QPushButton* add, QPushButton* remove);
    void LayOutPage(QWidget* links);

    // The page's widgets, values and statements.
    virtual QWidget* LinkBox() const = 0;
    virtual QPushButton* LinkAddButton() const = 0;
    virtual QPushButton* LinkDeleteButton() const = 0;
    virtual void FillCombos() = 0;
    virtual void FillFromList() = 0;
    // The linked records' GUID and name, for the record bound to the one marker.
    virtual QString LinkedQuery() const = 0;
    void RecordShown(bool found) override;
    void ClearForNew() override;
    void RecordsChanged() override;
    void EditModeChanged(int mode) override;

    // The lists filled and the buttons connected; called by the page once it is made, in
    // place of the record page's own.
    void Start();
    // The records to link from a query, with these columns shown.
    void FillFromRows(const QString& sql, const QStringList& columns);
    void FillLinks();
    void UpdateLinkButtons();

private:
    QHBoxLayout* mRecordButtons;
    QString mRecordColumn;
    QString mLinkedColumn;
};
