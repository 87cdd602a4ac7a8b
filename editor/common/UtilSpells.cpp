// Util: a character's known spells as list-view rows, with their metamagic feats.

#include "editor/common/Util.h"

#include "System/FCGuid.h"
#include "core/character/DChosenSpell.h"
#include "editor/common/EditorListItems.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"

#include <QCoreApplication>
#include <QTreeWidget>

namespace {

// Uses the same "Util" translation context as the history list.
QString UtilSpellsTr(const char* text) { return QCoreApplication::translate("Util", text); }

} // namespace

// columnMode 0 gives description, level, then purchase if withPurchase is set. Mode 1 inserts the
// caster class after the description. Mode 2 puts the prepared count after the level. Any other
// mode shows only description and level.
void Util::AddChosenSpellToList(DChosenSpell* spell, QTreeWidget* view, int columnMode, bool withPurchase)
{
    if (spell == nullptr || view == nullptr)
        return;
    auto* row = new ChosenSpellItem(view);
    row->SetChosenSpell(spell);
    int column = 0;
    row->setText(column++, spell->GetSpellDescription());
    if (columnMode == 1) {
        DClassInfo* info = Class::getInfo(spell->GetCasterClassGuid());
        row->setText(column++, info != nullptr ? QString(info->GetClassFullName()) : QString());
    }
    const int level = spell->GetSpellLevel();
    QString levelText = QStringLiteral("--");
    // A negative spell level shows "--". A positive prepared level that differs follows in
    // parentheses: level 2 prepared at 4 shows "2 (4)".
    if (level >= 0) {
        levelText = QString::number(level);
        const int prepared = spell->GetPreparedLevel();
        if (prepared > 0 && prepared != level)
            levelText += QStringLiteral(" (") + QString::number(prepared) + QStringLiteral(")");
    }
    const int levelColumn = column;
    row->setText(column++, levelText);
    if ((columnMode == 0 || columnMode == 1) && withPurchase) {
        const int purchase = spell->GetPurchaseType();
        QString text;
        // Purchase codes 10, 11 and 12 have names, and 9 or below becomes a level string. A code
        // above 12 leaves the cell empty.
        if (purchase == 10)
            text = UtilSpellsTr("Funds");
        else if (purchase == 11)
            text = UtilSpellsTr("Free");
        else if (purchase == 12)
            text = UtilSpellsTr("Combat Mode");
        else if (purchase <= 9)
            text = DHandBook::BuildLevelString(purchase);
        row->setText(column++, text);
    } else if (columnMode == 2) {
        row->setText(column++, QString::number(spell->GetPreparedCount()));
    }
    // The level and what follows it are centred under their headings, on every row alike.
    for (int shown = levelColumn; shown < column; ++shown)
        row->setTextAlignment(shown, Qt::AlignHCenter);
    // Each metamagic feat becomes a child row, and root decoration is turned on only once a spell
    // has one. A feat with no record shows its guid as text.
    for (int i = 0; i < spell->GetMetamagicFeatCount(); ++i) {
        if (!view->rootIsDecorated())
            view->setRootIsDecorated(true);
        const QUuid featGuid = spell->GetMetamagicFeat(i);
        auto* child = new ChosenSpellItem(row);
        DFeatInfo* feat = Feat::getInfo(featGuid);
        child->setText(0, feat != nullptr ? QString(feat->GetFeatName()) : toODBCString(featGuid));
    }
}
