#pragma once

#include <QObject>

// The favoured weapon dialog: the weapons by kind, the rows each choice writes and deletes,
// how stored rows open again, and a write the database refuses.
class FavoredWeaponTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void weaponsAreListedByKind();
    void choicesWriteTheirRows_data();
    void choicesWriteTheirRows();
    void anyMartialWeaponOpensAsAny();
    void storedRowsOpenAsTheirKind_data();
    void storedRowsOpenAsTheirKind();
    void refusedWriteChangesNoList();
};
