/*
 * Qt Test cases for the TFsetup settings dialog. beginVisit opens a visit that holds the diary's
 * writer lock. Category edits inside a visit already reach the tables, but only OK keeps them,
 * together with the settings. Esc, or a save that fails, puts both tables, the stored settings and
 * the language back as they were. SetupFixture builds a diary with three categories and one to-do.
 * It answers the category dialog TFujkat through a queued timer, and compares tables through a
 * text dump.
 */
#include "common/Languages.h"
#include "common/TextConstants.h"
#include "dialogs/TFsetup.h"
#include "dialogs/TFujkat.h"
#include "storage/Query.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "support/RecordingPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/ui/TGomb.h"

namespace {

// A diary with three categories (ord 1, 2, 7) and a to-do in the second.
struct SetupFixture
{
    RecordingPrompterScope prompts;
    // WithLanguages puts language files in the folder, so the scan below finds more than one
    // language to choose from.
    TempProgramFolder folder{TempProgramFolder::WithLanguages};
    TDM dm;
    std::unique_ptr<TFsetup> setup;
    qint64 work = -1;

    SetupFixture()
    {
        dm.openMain(folder.path());
        Languages::instance().reset();
        Languages::instance().scanFolder(folder.path());
        // Every test starts in language 1038; the destructor returns to it because Languages is a
        // single shared instance.
        Languages::instance().setLanguage(1038);
        Query q(dm.DB);
        // The sort keys leave a gap (2 to 7), so a new category's key shows whether it follows the
        // largest key or the row count.
        q.setSql("INSERT INTO kategoria (id, nev, kep, ord) VALUES (1, 'háztartás', 7, 1), "
                 "(2, 'munka', 92, 2), (3, 'sport', 17, 7)");
        q.exec();
        // The to-do sits in category 2, which is also set as the name-day category; deleting munka
        // must clear both.
        work = AddTodo(dm, {{"leiras", QStringLiteral("jelentés")}, {"tip", 5}, {"kategoria", 2}});
        WriteSetting(dm, SettingKey::nevnap_kategoria, qint64(2));
        setup = std::make_unique<TFsetup>(dm);
    }

    ~SetupFixture() { Languages::instance().setLanguage(1038); }

    // Every row of both tables, as text: equal dumps are equal tables.
    QString dump()
    {
        QString out;
        // Rows are taken by id and every column is joined with '|', so two dumps are equal exactly
        // when both tables hold the same values.
        for (const char* table : {"kategoria", "todo"}) {
            QSqlQuery q(dm.DB.connection());
            q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1StringView(table)));
            while (q.next()) {
                for (int c = 0; c < q.record().count(); ++c)
                    out += q.value(c).toString() + u'|';
                out += u'\n';
            }
        }
        return out;
    }

    QStringList categoryNames()
    {
        QStringList names;
        for (int row = 0; row < setup->DBGkategoria->rowCount(); ++row)
            names << setup->DBGkategoria->item(row, 1)->text();
        return names;
    }

    void selectCategory(const QString& name)
    {
        for (int row = 0; row < setup->DBGkategoria->rowCount(); ++row) {
            // Makes the row current without a click; with a repeated name the last match would
            // win.
            if (setup->DBGkategoria->item(row, 1)->text() == name)
                setup->DBGkategoria->setCurrentCell(row, 1);
        }
    }

    // Runs a category command whose dialog is answered with the name and picture item.
    void withCategoryDialog(const QString& name, int pictureItem, const std::function<void()>& command)
    {
        // The command opens TFujkat modally, so this queued call runs inside its loop. It fills in
        // the name and the picture item, then presses OK. If the dialog refuses and stays open, it
        // is rejected so the command can return.
        QTimer::singleShot(0, setup.get(), [this, name, pictureItem] {
            setup->Fujkat->Enev->setText(name);
            setup->Fujkat->CBkep->setCurrentIndex(pictureItem);
            setup->Fujkat->SBok->click();
            if (setup->Fujkat->isVisible()) // refused: leave it without saving
                setup->Fujkat->reject();
        });
        command();
    }
};

} // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void cancelLeavesNoTrace();
    void okStoresEverySetting();
    void refusedSaveKeepsNothing();
    void categoryOrderAndNames();
    void hoursRule_data();
    void hoursRule();
    void applicationLogOnlyWhereItWorks_data();
    void applicationLogOnlyWhereItWorks();
};

void TestSettingsDialog::cancelLeavesNoTrace()
{
    SetupFixture f;
    const QString before = f.dump();
    // The visit holds the writer lock until it ends.
    QVERIFY(f.setup->beginVisit());
    QVERIFY(f.dm.writers.isHeld());
    f.withCategoryDialog(QStringLiteral("kert"), 0, [&] { f.setup->newCategory(); });
    f.withCategoryDialog(QStringLiteral("utazás"), 54, [&] { f.setup->newCategory(); });
    f.selectCategory(QStringLiteral("háztartás"));
    f.withCategoryDialog(QStringLiteral("otthon"), 8, [&] { f.setup->modifyCategory(); });
    f.setup->moveCategory(false);
    f.selectCategory(QStringLiteral("munka"));
    f.prompts.prompter.answers.enqueue(true);
    // The deletion is confirmed by the queued true answer; the question names the category.
    f.setup->deleteCategory();
    QCOMPARE(f.prompts.prompter.questions.last(),
             ConstText(u"SXZirpaConfirmDeleteCategory", {QStringLiteral("munka")}));
    QCOMPARE(f.categoryNames(),
             (QStringList{QStringLiteral("otthon"), QStringLiteral("sport"), QStringLiteral("kert"),
                          QStringLiteral("utazás")}));
    // The to-do loses its category already during the visit, not only on save.
    QVERIFY(TodoField(f.dm, f.work, "kategoria").isNull()); // inside the visit
    // A language chosen in the list applies at once.
    const int english = f.setup->CBlang->findData(1033);
    QVERIFY(english > 0);
    f.setup->CBlang->setCurrentIndex(english);
    // activated is emitted by hand because setCurrentIndex alone does not raise it; the title
    // turning English shows the change applied at once.
    emit f.setup->CBlang->activated(english);
    QCOMPARE(Languages::instance().currentLcid(), 1033);
    QCOMPARE(f.setup->windowTitle(), QStringLiteral("Settings"));

    f.setup->reject(); // Esc
    // Esc undoes everything done in the visit: the tables, the language, the lock and the visit
    // itself.
    QCOMPARE(f.dump(), before);
    QCOMPARE(Languages::instance().currentLcid(), 1038);
    QVERIFY(!f.dm.writers.isHeld());
    QVERIFY(!f.setup->visitOpen());
}

void TestSettingsDialog::okStoresEverySetting()
{
    SetupFixture f;
    QVERIFY(f.setup->beginVisit());
    QCOMPARE(f.setup->PC->currentIndex(), 0);
    QCOMPARE(f.setup->CBnevnap_kategoria->currentText(), QStringLiteral("munka"));
    // Every check box turned, every value changed.
    QCheckBox* boxes[] = {f.setup->CHBautorun,       f.setup->CHBfrissit_inditaskor,
                          f.setup->CHBhangok,        f.setup->CHBkilepes_kerdes,
                          f.setup->CHBcsak_lekicsinyites, f.setup->CHBhint,
                          f.setup->CHBstatusbar,     f.setup->CHBapplog,
                          f.setup->CHBmutat_barmikor, f.setup->CHBmutat_alert_heti};
    const SettingKey keys[] = {SettingKey::autorun,   SettingKey::frissit_inditaskor,
                               SettingKey::hangok,    SettingKey::kilepes_kerdes,
                               SettingKey::csak_lekicsinyites, SettingKey::hint,
                               SettingKey::statusbar, SettingKey::applog,
                               SettingKey::mutat_barmikor, SettingKey::mutat_alert_heti};
    bool expected[std::size(keys)];
    for (size_t i = 0; i < std::size(keys); ++i) {
        expected[i] = !boxes[i]->isChecked();
        boxes[i]->setChecked(expected[i]);
    }
    f.setup->Emunkaido_start->setText(QStringLiteral("7"));
    f.setup->Emunkaido_end->setText(QStringLiteral("16"));
    f.setup->CBnezet_inditas->setCurrentIndex(2);
    // sport has id 3, which is the value stored for futtatas_kategoria.
    f.setup->CBfuttatas_kategoria->setCurrentIndex(f.setup->CBfuttatas_kategoria->findText("sport"));
    f.setup->CBlang->setCurrentIndex(f.setup->CBlang->findData(1031));
    // Deleting the name days' category leaves "none" in its combo.
    f.selectCategory(QStringLiteral("munka"));
    f.prompts.prompter.answers.enqueue(true);
    f.setup->deleteCategory();
    // Once its category is deleted, the name-day combo falls back to index 0, which is stored as
    // -1.
    QCOMPARE(f.setup->CBnevnap_kategoria->currentIndex(), 0);

    QVERIFY(f.setup->SBok->isEnabled());
    f.setup->SBok->click();
    // The save releases the lock and writes every flipped box and every changed value.
    QCOMPARE(f.setup->result(), TFsetup::kSaved);
    QVERIFY(!f.dm.writers.isHeld());
    for (size_t i = 0; i < std::size(keys); ++i)
        QCOMPARE(ReadBool(f.dm, keys[i]), expected[i]);
    QCOMPARE(ReadInt(f.dm, SettingKey::munkaido_start), 7);
    QCOMPARE(ReadInt(f.dm, SettingKey::munkaido_end), 16);
    QCOMPARE(ReadInt(f.dm, SettingKey::nezet_inditas), 2);
    QCOMPARE(ReadInt(f.dm, SettingKey::futtatas_kategoria), 3);
    QCOMPARE(ReadInt(f.dm, SettingKey::nevnap_kategoria), -1);
    QCOMPARE(ReadInt(f.dm, SettingKey::lang), 1031);
    QVERIFY(TodoField(f.dm, f.work, "kategoria").isNull());
    QCOMPARE(TodoField(f.dm, f.work, "leiras").toString(), QStringLiteral("jelentés"));

    // The next visit starts on the first page again, from what was stored.
    f.setup->PC->setCurrentIndex(3);
    QVERIFY(f.setup->beginVisit());
    QCOMPARE(f.setup->PC->currentIndex(), 0);
    QCOMPARE(f.setup->Emunkaido_start->text(), QStringLiteral("7"));
    QCOMPARE(f.setup->CBlang->currentData().toInt(), 1031);
    f.setup->reject();
}

void TestSettingsDialog::refusedSaveKeepsNothing()
{
    SetupFixture f;
    const QString before = f.dump();
    QVERIFY(f.setup->beginVisit());
    f.withCategoryDialog(QStringLiteral("kert"), 0, [&] { f.setup->newCategory(); });
    f.setup->CHBhangok->setChecked(!f.setup->CHBhangok->isChecked());
    // The stored value is read before saving, to check that the failed save leaves it as it was.
    const bool sounds = ReadBool(f.dm, SettingKey::hangok);
    // The diary takes no more writes: storing the settings fails.
    QVERIFY(f.dm.DB.connection().exec("PRAGMA query_only = 1").lastError().text().isEmpty());
    f.setup->SBok->click();
    // Writes are allowed again straight after the click, so nothing the test does next is refused.
    f.dm.DB.connection().exec("PRAGMA query_only = 0");
    // The failure shows exactly one error message, ends the visit and rolls back the new category.
    QCOMPARE(f.prompts.prompter.messages.size(), 1);
    QCOMPARE(f.prompts.prompter.messages.first().kind, Prompter::MessageKind::Error);
    QVERIFY(!f.setup->visitOpen());
    QVERIFY(f.setup->result() != TFsetup::kSaved);
    QCOMPARE(f.dump(), before);
    QCOMPARE(ReadBool(f.dm, SettingKey::hangok), sounds);
}

void TestSettingsDialog::categoryOrderAndNames()
{
    SetupFixture f;
    QVERIFY(f.setup->beginVisit());
    const QStringList start{QStringLiteral("háztartás"), QStringLiteral("munka"),
                            QStringLiteral("sport")};
    f.selectCategory(QStringLiteral("háztartás"));
    // Moving the first row up, or the last row down, changes nothing.
    f.setup->SBfel->click(); // the first one up: nothing
    QCOMPARE(f.categoryNames(), start);
    f.selectCategory(QStringLiteral("sport"));
    f.setup->SBle->click(); // the last one down: nothing
    QCOMPARE(f.categoryNames(), start);
    f.setup->SBfel->click();
    QCOMPARE(f.categoryNames(), (QStringList{QStringLiteral("háztartás"), QStringLiteral("sport"),
                                             QStringLiteral("munka")}));
    // After sport moves up, the selection stays on it (id 3) rather than on the row position.
    QCOMPARE(f.setup->currentCategoryId(), 3); // the moved one stays selected

    // A new one comes after the largest sort key (7), with picture item 3 as kep 2.
    f.withCategoryDialog(QStringLiteral("kert"), 3, [&] { f.setup->newCategory(); });
    const qint64 kert = f.setup->currentCategoryId();
    QSqlQuery q(f.dm.DB.connection());
    q.exec(QStringLiteral("SELECT ord, kep FROM kategoria WHERE id=%1").arg(kert));
    QVERIFY(q.next());
    // The new category takes the largest sort key plus one: 7 + 1 = 8. Picture item 3 is stored as
    // kep 2.
    QCOMPARE(q.value(0).toInt(), 8);
    QCOMPARE(q.value(1).toInt(), 2);

    // Its own name again is fine, another's is refused; "none" stores no picture.
    f.withCategoryDialog(QStringLiteral("kert"), 0, [&] { f.setup->modifyCategory(); });
    QCOMPARE(f.prompts.prompter.messages.size(), 0);
    q.exec(QStringLiteral("SELECT kep FROM kategoria WHERE id=%1").arg(kert));
    QVERIFY(q.next() && q.value(0).isNull());
    // A name held by another category is refused with SXZirpaCategoryExists, and the category
    // keeps its name.
    f.withCategoryDialog(QStringLiteral("munka"), 0, [&] { f.setup->modifyCategory(); });
    QCOMPARE(f.prompts.prompter.messages.size(), 1);
    QCOMPARE(f.prompts.prompter.messages.first().text, ConstText(u"SXZirpaCategoryExists"));
    QVERIFY(f.categoryNames().contains(QStringLiteral("kert")));
    f.setup->reject();
}

void TestSettingsDialog::hoursRule_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("okEnabled");
    // Hours from 0 to 23 enable OK; 24 or an empty field disables it.
    QTest::newRow("7 and 16") << "7" << "16" << true;
    QTest::newRow("0 and 23") << "0" << "23" << true;
    QTest::newRow("24") << "8" << "24" << false;
    QTest::newRow("empty") << "" << "17" << false;
}

void TestSettingsDialog::hoursRule()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, okEnabled);
    SetupFixture f;
    QVERIFY(f.setup->beginVisit());
    f.setup->Emunkaido_start->clear();
    f.setup->Emunkaido_end->clear();
    QTest::keyClicks(f.setup->Emunkaido_start, start);
    QTest::keyClicks(f.setup->Emunkaido_end, end);
    QCOMPARE(f.setup->SBok->isEnabled(), okEnabled);
    // Letters are not taken, and at most two characters are.
    QTest::keyClicks(f.setup->Emunkaido_start, "x1");
    // The x is dropped and the 1 is added, up to two characters. A start of "7" becomes "71", and
    // an empty start becomes "1".
    QCOMPARE(f.setup->Emunkaido_start->text(), (start + QStringLiteral("1")).left(2));
    f.setup->reject();
}

void TestSettingsDialog::applicationLogOnlyWhereItWorks_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("canSwitch");
    // available is what the stubbed check reports; stored is the saved applog value. Where the log
    // is unavailable, the box stays enabled only while it is on, so it can still be switched off.
    QTest::newRow("X11 desktop") << true << false << true;
    QTest::newRow("Wayland, off: cannot be switched on") << false << false << false;
    QTest::newRow("Wayland, on: can still be switched off") << false << true << true;
}

void TestSettingsDialog::applicationLogOnlyWhereItWorks()
{
    QFETCH(bool, available);
    QFETCH(bool, stored);
    QFETCH(bool, canSwitch);
    SetupFixture f;
    WriteSetting(f.dm, SettingKey::applog, stored);
    // The check is replaced before beginVisit so the visit reads the stubbed answer.
    f.setup->applicationLogAvailable = [available] { return available; };
    QVERIFY(f.setup->beginVisit());
    QCOMPARE(f.setup->CHBapplog->isEnabled(), canSwitch);
    // The explanatory label is shown only where the log is unavailable, and its text names
    // Wayland.
    QCOMPARE(!f.setup->LapplogUnavailable->isHidden(), !available);
    QCOMPARE(f.setup->LapplogUnavailable->text(), ConstText(u"SXZirpaAppLogNeedsX11"));
    QVERIFY(f.setup->LapplogUnavailable->text().contains(QStringLiteral("Wayland")));
    f.setup->reject();
}

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
