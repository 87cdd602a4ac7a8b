#pragma once

#include "Customize/customize_export.h"
#include <QFrame>
#include <QList>
#include <QStringList>

// The base of every page of the customisation window. The window calls ActivatePage each
// time it shows the page, under a wait cursor the window sets and ends itself.
class VALTOR_CUSTOMIZE_EXPORT DB_Frame : public QFrame
{
    Q_OBJECT

public:
    explicit DB_Frame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_Frame() override;

    virtual void ActivatePage() = 0;

    // A change to the record shown that Accept has not written yet, which closing the window
    // would drop; the page that keeps none has none.
    virtual bool HasUnacceptedChange() const { return false; }
    // The record's name as typed, for the question about it; empty without one.
    virtual QString UnacceptedRecordName() const { return QString(); }
    // Writes it as Accept does; false when it was not written (the page has said why).
    virtual bool AcceptChange() { return true; }

protected:
    // What the fields below the frames hold, one line a field; taken when a record is shown, so
    // a change the user made since is told from the page's own filling.
    static QStringList FieldValues(const QList<const QWidget*>& frames);
};
