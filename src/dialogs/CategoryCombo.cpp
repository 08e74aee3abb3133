#include "dialogs/CategoryCombo.h"

#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "common/ui/Pictures.h"
#include "model/Categories.h"

#include <QComboBox>
#include <QSignalBlocker>

void FillCategoryCombo(QComboBox* combo, TDM& dm, qint64 selectId)
{
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItem(ConstText(u"SXZirpaNotGiven"), qint64(-1));
    int selected = 0;
    try {
        for (const Category& c : ListCategories(dm)) {
            // The id rides along, so the item names the category it shows; an
            // unreadable id (-1) matches nothing but "none".
            combo->addItem(Pictures::categoryIcon(c.kep.value_or(-1)), c.nev, c.id);
            if (c.id >= 0 && c.id == selectId)
                selected = combo->count() - 1;
        }
    } catch (const ZirpaError&) {
        // the list stays with what it could read
    }
    combo->setCurrentIndex(selected);
}

qint64 SelectedCategoryId(const QComboBox* combo)
{
    if (combo->currentIndex() <= 0)
        return -1;
    bool ok = false;
    const qint64 id = combo->currentData().toLongLong(&ok);
    return ok ? id : -1;
}
