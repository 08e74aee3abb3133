/*
 * Tests the settings layer of the diary. Each test builds a diary in a temporary program folder
 * through TDM::openMain and often changes the setup table directly with SQL. It then checks what
 * ReadBool, ReadInt, ReadText, ReadSetting, ReadIntOrFallback and WriteSetting return or throw.
 * Errors are compared by the message of the caught ZirpaError, so the expected texts must match
 * the thrown ones exactly. The later tests check three things: opening a diary at the current
 * version adds what it lacks as one change, an older diary waits for its version steps, and a
 * damaged or read-only diary is left byte for byte unchanged.
 */
#include "common/Languages.h"
#include "common/ZirpaError.h"
#include "storage/SchemaUpgrade.h"
#include "storage/SettingKey.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "support/DiaryFixtures.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the action and gives back the message of a ZirpaError it throws, or "<no error>" when it
// returns normally. A comparison against an expected message therefore also fails when nothing was
// thrown. Exceptions of other types pass on to the test framework.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ZirpaError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// Runs a statement on the diary; "?" in it stands for the value bound.
void exec(TDM& dm, const QString& sql, const QVariant& value = {})
{
    QSqlQuery q(dm.DB.connection());
    q.prepare(sql);
    // Binds only when the statement has a placeholder, so statements without "?" run with no
    // binding and the default empty value is ignored.
    if (sql.contains(u'?'))
        q.addBindValue(value);
    // On failure, QVERIFY2 records the statement as the message and returns from this helper only,
    // so the calling test goes on after it.
    QVERIFY2(q.exec(), qPrintable(sql));
}

// The field is pasted into the SQL rather than bound, so it may also be an expression such as
// count(*). A failed query or a missing row gives a null QVariant, which the tests use to check
// that a row is absent.
QVariant fieldOf(TDM& dm, const QString& nev, const QString& field)
{
    QSqlQuery q(dm.DB.connection());
    q.prepare(QStringLiteral("SELECT %1 FROM setup WHERE nev = ?").arg(field));
    q.addBindValue(nev);
    return q.exec() && q.next() ? q.value(0) : QVariant();
}

// A setting read the way its type is read.
QVariant readAsItsType(TDM& dm, SettingKey key)
{
    // Picks the typed reader from the key's definition, so each setting goes through the same
    // conversion and error path its type uses elsewhere. String and Memo leave the switch and are
    // read with ReadText.
    switch (DefinitionOf(key).type) {
    case SettingType::Logical:
        return ReadBool(dm, key);
    case SettingType::Integer:
        return ReadInt(dm, key);
    case SettingType::String:
    case SettingType::Memo:
        break;
    }
    return ReadText(dm, key);
}

// The schema and every setup row of a diary, to see whether anything changed.
QStringList dumpOf(QSqlDatabase db)
{
    // Both queries are ordered by name, so two dumps of an unchanged diary compare equal line for
    // line; each row becomes its fields joined with '|'.
    QStringList lines;
    for (const char* sql : {"SELECT type, name, sql FROM sqlite_master ORDER BY name",
                            "SELECT * FROM setup ORDER BY nev"}) {
        QSqlQuery q(db);
        q.exec(QLatin1StringView(sql));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            lines << values.join(u'|');
        }
    }
    return lines;
}

bool hasIndex(TDM& dm, const QString& name)
{
    QSqlQuery q(dm.DB.connection());
    q.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?");
    q.addBindValue(name);
    // True only when exactly one index of that name exists.
    return q.exec() && q.next() && q.value(0).toInt() == 1;
}

// A diary of the current version without the row mutat_alert_heti, the index
// idxKategoria and the field todo.run, as an older build of 2.20 left it, with
// two settings changed by its user.
void makeDiaryLackingParts(const TempProgramFolder& folder)
{
    // A fresh diary is opened first, so every part exists before it is removed. hint false and
    // munkaido_end 18 differ from a new diary's true and 16, which lets later tests see that
    // completion keeps user values.
    TDM dm;
    dm.openMain(folder.path());
    WriteSetting(dm, SettingKey::hint, false);
    WriteSetting(dm, SettingKey::munkaido_end, 18);
    exec(dm, "DELETE FROM setup WHERE nev = 'mutat_alert_heti'");
    exec(dm, "DROP INDEX idxKategoria");
    exec(dm, "ALTER TABLE todo DROP COLUMN run");
    // A diary from before the list's searched copies.
    exec(dm, "DROP TRIGGER trgTodoSearchInsert");
    exec(dm, "DROP TRIGGER trgTodoSearchUpdate");
    exec(dm, "DROP TRIGGER trgTodoSearchDelete");
    exec(dm, "DROP TABLE todo_search");
    // Closing lets the next TDM open the file anew and run the completion on it.
    dm.closeMain();
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // Resets the language before each test, so a test that switches it cannot change the messages
    // the next one expects.
    void init() { Languages::instance().reset(); }

    // The values a freshly built diary holds: bools for logical settings, ints for integer ones.
    void newDiaryHoldsEverySetting_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QVariant>("value");
        const QList<QPair<SettingKey, QVariant>> initial = {{SettingKey::autorun, false},
                                                            {SettingKey::frissit_inditaskor, false},
                                                            {SettingKey::hangok, true},
                                                            {SettingKey::kilepes_kerdes, false},
                                                            {SettingKey::csak_lekicsinyites, true},
                                                            {SettingKey::hint, true},
                                                            {SettingKey::statusbar, true},
                                                            {SettingKey::applog, false},
                                                            {SettingKey::nevnap_kategoria, 0},
                                                            {SettingKey::futtatas_kategoria, 0},
                                                            {SettingKey::munkaido_start, 8},
                                                            {SettingKey::munkaido_end, 16},
                                                            {SettingKey::nezet_inditas, 0},
                                                            {SettingKey::mutat_barmikor, false},
                                                            {SettingKey::mutat_alert_heti, false},
                                                            {SettingKey::lang, 0},
                                                            {SettingKey::reg_ver, 220},
                                                            {SettingKey::reg_dl, false}};
        // Each row is named by the setting's name, so a failing row names its setting.
        for (const auto& [key, value] : initial)
            QTest::newRow(qPrintable(SettingName(key).toString())) << int(key) << value;
    }

    void newDiaryHoldsEverySetting()
    {
        QFETCH(int, key);
        QFETCH(QVariant, value);
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        // The data column holds an int, so it is cast back to SettingKey before reading.
        QCOMPARE(readAsItsType(dm, SettingKey(key)), value);
    }

    // data/schema.sql and SettingKey describe the same rows: a row only one of
    // them has would be missing at a read, or never read.
    void keyTableAndSchemaScriptAgree()
    {
        TempProgramFolder folder; // its diary is built from data/schema.sql
        TDM dm;
        dm.openMain(folder.path());
        QMap<QString, QString> inScript;
        QSqlQuery q(dm.DB.connection());
        QVERIFY(q.exec("SELECT nev, tipus FROM setup"));
        while (q.next())
            inScript.insert(q.value(0).toString(), q.value(1).toString());

        QStringList onlyInTable;
        QStringList otherType;
        QStringList named;
        // For each definition, the name is collected and sorted into missing-from-script or
        // other-type. SettingKeyNamed must map it back to the same key, so lookup by name and the
        // table agree.
        for (const SettingDefinition& setting : AllSettings()) {
            const QString name = setting.name.toString();
            named << name;
            if (!inScript.contains(name))
                onlyInTable << name;
            else if (inScript.value(name) != SettingTypeName(setting.type))
                otherType << name;
            QCOMPARE(SettingKeyNamed(name), std::optional(setting.key));
        }
        // Starts from every script name and removes each name the table has; what remains exists
        // only in the script.
        QStringList onlyInScript = inScript.keys();
        for (const QString& name : named)
            onlyInScript.removeAll(name);
        QCOMPARE(onlyInTable, QStringList());
        QCOMPARE(onlyInScript, QStringList());
        QCOMPARE(otherType, QStringList());
        // With both difference lists empty, the names match as sets, so a size difference can only
        // come from a duplicate in the table. For example, hint listed twice makes named one
        // longer than the map.
        QCOMPARE(named.size(), inScript.size()); // no name twice in the table
    }

    void missingRowOrWrongCaseFails()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        // Lookup by name is exact in case: "Autorun" does not reach the row autorun.
        QCOMPARE(errorOf([&] { (void)ReadSetting(dm, "Autorun"); }),
                 QStringLiteral("Autorun mező nem létezik!"));
        // A row outside SettingKey cannot be reached by its name either.
        exec(dm, "INSERT INTO setup (nev, tipus, v_logical) VALUES ('proba', 'logical', 1)");
        // A row present in setup but outside SettingKey gets the same missing-row message.
        QCOMPARE(errorOf([&] { (void)ReadSetting(dm, "proba"); }),
                 QStringLiteral("proba mező nem létezik!"));

        exec(dm, "DELETE FROM setup WHERE nev = 'autorun'");
        QCOMPARE(errorOf([&] { (void)ReadBool(dm, SettingKey::autorun); }),
                 QStringLiteral("autorun mező nem létezik!"));
        // A write to a missing row throws as well, and the check below shows it does not insert
        // the row.
        QCOMPARE(errorOf([&] { WriteSetting(dm, SettingKey::autorun, true); }),
                 QStringLiteral("autorun mező nem létezik!"));
        QCOMPARE(fieldOf(dm, "autorun", "count(*)").toInt(), 0); // nothing written for it
    }

    void missingRowTextFollowsTheLanguage()
    {
        TempProgramFolder folder(TempProgramFolder::WithLanguages);
        Languages::instance().scanFolder(folder.path());
        Languages::instance().setLanguage(1033);
        TDM dm;
        dm.openMain(folder.path());
        exec(dm, "DELETE FROM setup WHERE nev = 'hangok'");
        // After scanning the folder and choosing 1033, the Tsetup overload throws a translated
        // message: it still names the setting but lacks the word of the default text.
        const QString text = errorOf([&] { (void)ReadBool(dm.Tsetup, SettingKey::hangok); });
        QVERIFY2(text.contains("hangok") && !text.contains("mező"), qPrintable(text));
    }

    void closedSettingsTableFails()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        // Closing the table cursor makes reads fail with the table message rather than a
        // missing-row one.
        dm.Tsetup.close();
        QCOMPARE(errorOf([&] { (void)ReadBool(dm, SettingKey::hint); }),
                 QStringLiteral("Beállítás tábla nem létezik!"));
    }

    void writeTouchesOnlyTheTypedField()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        // Fills the other value fields of hint, so any write that touched them would show.
        exec(dm, "UPDATE setup SET v_string = 'szöveg', v_integer = 42, v_memo = 'jegyzet' "
                 "WHERE nev = 'hint'");
        // A logical write changes only v_logical, and the checks below read the remaining fields
        // through the cursor, which stays on the hint row.
        WriteSetting(dm, SettingKey::hint, false);
        QCOMPARE(ReadBool(dm, SettingKey::hint), false);
        QCOMPARE(dm.Tsetup.value("nev").toString(), QStringLiteral("hint")); // cursor on the row
        QCOMPARE(dm.Tsetup.value("v_string").toString(), QStringLiteral("szöveg"));
        QCOMPARE(dm.Tsetup.value("v_integer").toInt(), 42);
        QCOMPARE(dm.Tsetup.value("v_memo").toString(), QStringLiteral("jegyzet"));
    }

    void unknownTypeReadsNullAndIgnoresWrites()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        // 'Logical' differs from 'logical' only in case, yet the row's type counts as unknown.
        // ReadSetting gives null, and ReadBool throws with an empty value part.
        exec(dm, "UPDATE setup SET tipus = 'Logical', v_integer = 42 WHERE nev = 'hint'");
        QVERIFY(ReadSetting(dm, "hint").isNull()); // type names are exact too
        QCOMPARE(errorOf([&] { (void)ReadBool(dm, SettingKey::hint); }),
                 QStringLiteral("A(z) hint beállítás értéke nem megfelelő: "));
        WriteSetting(dm, SettingKey::hint, false);
        // Still 1, the new diary's true, so the write of false went nowhere; v_integer likewise
        // keeps 42.
        QCOMPARE(fieldOf(dm, "hint", "v_logical").toInt(), 1);
        QCOMPARE(fieldOf(dm, "hint", "v_integer").toInt(), 42);
    }

    // The row's tipus, not the key, names the field a value goes to.
    void valuesAreConvertedOrRefused()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        // The text "9" is converted into the integer field.
        WriteSetting(dm, SettingKey::munkaido_start, QStringLiteral("9"));
        QCOMPARE(ReadInt(dm, SettingKey::munkaido_start), 9);
        // The int 0 written through the Tsetup overload reads back as false.
        WriteSetting(dm.Tsetup, SettingKey::hint, 0);
        QCOMPARE(ReadBool(dm.Tsetup, SettingKey::hint), false);
        WriteSetting(dm, SettingKey::nevnap_kategoria, qint64(7));
        QCOMPARE(ReadInt(dm, SettingKey::nevnap_kategoria), 7);
        // With lang's tipus changed to memo, multi-line text goes to v_memo and ReadText returns
        // it, while v_integer keeps 0. The row's type, not the key's, chose the field.
        exec(dm, "UPDATE setup SET tipus = 'memo' WHERE nev = 'lang'");
        WriteSetting(dm, SettingKey::lang, QStringLiteral("több\nsoros"));
        QCOMPARE(ReadText(dm, SettingKey::lang), QStringLiteral("több\nsoros"));
        QCOMPARE(fieldOf(dm, "lang", "v_integer").toInt(), 0);

        // Text that cannot become an integer is refused with the value in the message; the stored
        // 16 stays.
        QCOMPARE(
            errorOf([&] { WriteSetting(dm, SettingKey::munkaido_end, QStringLiteral("délután")); }),
            QStringLiteral("A(z) munkaido_end beállítás értéke nem megfelelő: délután"));
        QCOMPARE(ReadInt(dm, SettingKey::munkaido_end), 16);
        // The cursor is back in Browse, so the refused write leaves no half-done edit.
        QCOMPARE(dm.Tsetup.state(), TableCursor::State::Browse);
    }

    void unreadableValueFails_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("error");
        // The message ends with the stored value, which is empty for a null.
        const QString wrong = QStringLiteral("A(z) %1 beállítás értéke nem megfelelő: %2");
        QTest::newRow("null integer") << int(SettingKey::munkaido_end) << "v_integer" << QVariant()
                                      << wrong.arg("munkaido_end", "");
        QTest::newRow("text as integer")
            << int(SettingKey::munkaido_end) << "v_integer" << QVariant("délután")
            << wrong.arg("munkaido_end", "délután");
        QTest::newRow("null logical")
            << int(SettingKey::hint) << "v_logical" << QVariant() << wrong.arg("hint", "");
        QTest::newRow("text as logical") << int(SettingKey::hint) << "v_logical"
                                         << QVariant("talán") << wrong.arg("hint", "talán");
    }

    void unreadableValueFails()
    {
        QFETCH(int, key);
        QFETCH(QString, field);
        QFETCH(QVariant, stored);
        QFETCH(QString, error);
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        // The setting's name is pasted into the SQL because exec binds only one value, the stored
        // one, at "?".
        exec(dm,
             QStringLiteral("UPDATE setup SET %1 = ? WHERE nev = '%2'")
                 .arg(field, SettingName(SettingKey(key))),
             stored);
        QCOMPARE(errorOf([&] { (void)readAsItsType(dm, SettingKey(key)); }), error);
    }

    void fallbackOnlyWhereTheSettingHasOne_data()
    {
        QTest::addColumn<int>("key");
        // Run through exec, which binds the setting's name at "?"; an empty change leaves the row
        // as built.
        QTest::addColumn<QString>("change"); // "?" is the setting's name
        QTest::addColumn<QString>("result"); // the number read, or the error
        // nevnap_kategoria and futtatas_kategoria read -1 when their row is missing or null.
        // munkaido_start has no fallback, so its missing row throws.
        QTest::newRow("stored") << int(SettingKey::nevnap_kategoria) << QString() << "0";
        QTest::newRow("row missing")
            << int(SettingKey::nevnap_kategoria) << "DELETE FROM setup WHERE nev = ?"
            << "-1";
        QTest::newRow("null") << int(SettingKey::futtatas_kategoria)
                              << "UPDATE setup SET v_integer = NULL WHERE nev = ?"
                              << "-1";
        QTest::newRow("no fallback")
            << int(SettingKey::munkaido_start) << "DELETE FROM setup WHERE nev = ?"
            << "munkaido_start mező nem létezik!";
    }

    void fallbackOnlyWhereTheSettingHasOne()
    {
        QFETCH(int, key);
        QFETCH(QString, change);
        QFETCH(QString, result);
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        if (!change.isEmpty())
            exec(dm, change, SettingName(SettingKey(key)).toString());
        QString read;
        // When the read throws, read stays empty and the error text is compared instead. For
        // example, a deleted munkaido_start row gives "munkaido_start mező nem létezik!".
        const QString error =
            errorOf([&] { read = QString::number(ReadIntOrFallback(dm, SettingKey(key))); });
        QCOMPARE(read.isEmpty() ? error : read, result);
    }

    void writesAreStoredAtOnce()
    {
        TempProgramFolder folder;
        {
            TDM dm;
            dm.openMain(folder.path());
            // The value written is read back below by a second TDM on the same file after this one
            // closes.
            WriteSetting(dm, SettingKey::lang, 1031);
            dm.closeMain();
        }
        TDM again;
        again.openMain(folder.path());
        QCOMPARE(ReadInt(again, SettingKey::lang), 1031);
    }

    // What a later schema.sql adds reaches a diary at the current version when
    // it is opened, without a version step; what the user set stays.
    void openingAddsWhatTheDiaryLacks()
    {
        TempProgramFolder folder;
        makeDiaryLackingParts(folder);
        QStringList afterFirstOpen;
        {
            TDM dm;
            dm.openMain(folder.path());
            // The removed row is back with a new diary's value false.
            QCOMPARE(ReadBool(dm, SettingKey::mutat_alert_heti), false);
            QVERIFY(hasIndex(dm, "idxKategoria"));
            QVERIFY(dm.DB.columnsOf("todo").contains("run"));
            // The restored run column can be posted to right away, through a cursor opened after
            // the completion.
            dm.Ttodo.open(); // the new field is usable at once
            dm.Ttodo.append();
            dm.Ttodo.setValue("run", "/usr/bin/true");
            dm.Ttodo.setValue("leiras", "Árvíztűrő");
            dm.Ttodo.post();
            dm.Ttodo.close();
            // The searched copies are back, kept by their triggers.
            QSqlQuery copies(dm.DB.connection());
            QVERIFY(copies.exec("SELECT leiras FROM todo_search"));
            QVERIFY(copies.next());
            // The trigger stores an uppercased copy of leiras, and the uppercasing covers accented
            // letters too: "Árvíztűrő" becomes "ÁRVÍZTŰRŐ".
            QCOMPARE(copies.value(0).toString(), QStringLiteral("ÁRVÍZTŰRŐ"));
            QCOMPARE(ReadBool(dm, SettingKey::hint), false);
            QCOMPARE(ReadInt(dm, SettingKey::munkaido_end), 18);
            // reg_ver stays 220, so no version step ran.
            QCOMPARE(ReadInt(dm, SettingKey::reg_ver), 220);
            afterFirstOpen = dumpOf(dm.DB.connection());
            dm.closeMain();
        }
        TDM again;
        again.openMain(folder.path());
        // A second open changes nothing, and completeSchema finds nothing more to add, so the
        // completion can safely repeat.
        QCOMPARE(dumpOf(again.DB.connection()), afterFirstOpen);
        QCOMPARE(again.completeSchema(), QStringList());
    }

    // The additions are one change: one that fails leaves the others out.
    void failedAdditionAddsNothing()
    {
        TempProgramFolder folder;
        {
            TDM dm;
            dm.openMain(folder.path());
            exec(dm, "ALTER TABLE todo DROP COLUMN run");
            exec(dm, "DROP INDEX idxKategoria");
            exec(dm, "DELETE FROM setup WHERE nev = 'mutat_alert_heti'");
            // Two rows of one name keep the unique index of setup, added after
            // the field and idxKategoria, from being built.
            exec(dm, "DROP INDEX idxSetupNev");
            exec(dm, "INSERT INTO setup (nev, tipus, v_logical) VALUES ('hint', 'logical', 1)");
            dm.closeMain();
        }
        TDM dm;
        // The open throws and leaves the database closed.
        QVERIFY_THROWS_EXCEPTION(ZirpaError, dm.openMain(folder.path()));
        QVERIFY(!dm.DB.isOpen());
        // Reopened only to inspect: the column, the index and the row added before the failing
        // index are all absent, so the additions were undone together.
        dm.DB.open(Database::Access::Shared);
        QVERIFY(!dm.DB.columnsOf("todo").contains("run"));
        QVERIFY(!hasIndex(dm, "idxKategoria"));
        QVERIFY(fieldOf(dm, "mutat_alert_heti", "nev").isNull());
    }

    // An older diary gets the version steps first, with their own values, and
    // the rest of schema.sql after them.
    void olderDiaryIsCompletedAfterItsVersionSteps()
    {
        TempProgramFolder folder;
        {
            TDM dm;
            dm.openMain(folder.path());
            // Marking the diary as 210 makes the open treat it as older than the current version.
            WriteSetting(dm, SettingKey::reg_ver, 210);
            exec(dm, "DELETE FROM setup WHERE nev IN ('lang', 'hangok')");
            dm.closeMain();
        }
        TDM dm;
        dm.openMain(folder.path());
        // The open does not complete an older diary; hangok stays missing until the version steps
        // run.
        QVERIFY(fieldOf(dm, "hangok", "nev").isNull()); // not at open: the version is older
        // Runs the steps from 210 with an empty callback; lang then gets the step's value rather
        // than the new diary's 0.
        UpgradeDiarySchema(dm, 210, [] {});
        QCOMPARE(ReadInt(dm, SettingKey::lang), 1038); // the step's value, not a new diary's 0
        QCOMPARE(ReadBool(dm, SettingKey::hangok), true);
        QCOMPARE(ReadInt(dm, SettingKey::reg_ver), 210); // written by the version check
    }

    // A damaged or read-only diary is refused before anything is added to it.
    void refusedDiaryIsNotCompleted_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("reason");
        QTest::newRow("damaged") << false << "damaged";
        QTest::newRow("read-only") << true << "read-only";
    }

    void refusedDiaryIsNotCompleted()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, reason);
        // The read-only case needs root to switch to nobody in the child; without both it is
        // skipped.
        if (readOnly && (::geteuid() != 0 || !::getpwnam("nobody")))
            QSKIP("needs root and the user nobody");
        TempProgramFolder folder;
        makeDiaryLackingParts(folder);
        // The bytes captured here are what the file must still hold after the refused open. In the
        // read-only case they are the original bytes; in the damaged case they are the damaged
        // bytes written back.
        const QString diary = folder.file("zirpa.abs");
        QByteArray bytes = FileBytes(diary);
        if (readOnly) {
            QVERIFY(MakeDiaryReadOnlyForOthers(folder));
        } else {
            // The page of table setup, whose row the opening would add, is garbage.
            bytes = WithPageDamaged(diary, "setup");
            // Empty means the setup page could not be located, so the damage could not be made.
            QVERIFY(!bytes.isEmpty());
            folder.writeFile("zirpa.abs", bytes);
        }
        // The open runs in a child, so switching to nobody does not affect this process and any
        // error comes back as text.
        const QString answer = OpenDiaryInChild(folder.path(), readOnly);
        // The reason word is expected to appear in the error message the child reports.
        QVERIFY2(answer.contains(reason), qPrintable(answer));
        QCOMPARE(FileBytes(diary), bytes);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
