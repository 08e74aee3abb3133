#include "common/Clock.h"
#include "common/Languages.h"
#include "common/ui/TGomb.h"
#include "dialogs/TFalert.h"
#include "integration/TRecPlay.h"
#include "integration/WavImage.h"
#include "model/AlertChoices.h"
#include "storage/Query.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "support/RecordingPrompter.h"
#include "support/LanguageRows.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

namespace {

constexpr DateTimeValue kEndOfDay = 86399.0 / 86400.0;

struct AlertFixture
{
    // Members are built in declaration order, so the folder and the database object exist before
    // the window is built on dm.
    AlertFixture() : window(dm)
    {
        dm.openMain(folder.path());
        window.afterAnswer = [this](qint64 id) { answers << id; };
    }

    qint64 add(const QVariantMap& fields) { return AddTodo(dm, fields); }

    QVariant field(qint64 id, const QString& name) { return TodoField(dm, id, name); }

    void show(qint64 id)
    {
        window.setTodoId(id);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QRadioButton* choice(int index)
    {
        // A button's id in the group is the same number as AlertChoice::index.
        return qobject_cast<QRadioButton*>(window.RGButtons->button(index));
    }

    RecordingPrompterScope prompts;
    TempProgramFolder folder;
    TDM dm;
    TFalert window;
    QList<qint64> answers;
};

QVariantMap meeting(DateTimeValue day, DateTimeValue time)
{
    return {{"leiras", "Üzleti megbeszélés"},
            {"ugyintezo", "Anna"},
            {"tip", 0},
            {"datum_tol", day},
            {"ido_tol", time},
            {"datum_ig", day},
            {"ido_ig", time},
            {"kategoria", 1},
            {"alert_tip", 1},
            {"alert_elotte", 5},
            {"alert_next", day + time - 5.0 / 1440}};
}

} // namespace

class TestAlertWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { Languages::instance().reset(); }

    void choicesAndTheirRedMarks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<DateTimeValue>("deadline");
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<QList<int>>("red");
        const DateTimeValue now = dtv::encode(2026, 12, 9, 13, 58);
        // At 13:58, a 14:00 deadline is passed by every delay, even 13:58 + 5 minutes, so items 1
        // to 6 are red. With three days to go, only the week runs past, so only item 6 is red.
        QTest::newRow("due at 14:00, shown 13:58")
            << 0 << dtv::encode(2026, 12, 9, 14, 0) << QList<int>{0, 1, 2, 3, 4, 5, 6, 7}
            << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("deadline in three days")
            << 2 << now + 3 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << QList<int>{6};
        // Kinds with a far-future deadline lose item 7 and have no red items.
        QTest::newRow("from a day: no deadline")
            << 3 << dtv::kFarFuture << QList<int>{0, 1, 2, 3, 4, 5, 6} << QList<int>{};
        QTest::newRow("any time") << 5 << dtv::kFarFuture << QList<int>{0, 1, 2, 3, 4, 5, 6}
                                  << QList<int>{};
    }

    void choicesAndTheirRedMarks()
    {
        QFETCH(int, kind);
        QFETCH(DateTimeValue, deadline);
        QFETCH(QList<int>, items);
        QFETCH(QList<int>, red);
        const QVector<AlertChoice> choices =
            BuildAlertChoices(kind, deadline, dtv::encode(2026, 12, 9, 13, 58));
        QList<int> gotItems, gotRed;
        for (const AlertChoice& c : choices) {
            gotItems << c.index;
            if (c.red)
                gotRed << c.index;
        }
        QCOMPARE(gotItems, items);
        QCOMPARE(gotRed, red);
        QCOMPARE(choices.first().text, QStringLiteral("soha"));
    }

    void showsTheTodoAndOffersTheChoices()
    {
        FixedClock clock(2026, 12, 9, 13, 58);
        AlertFixture f;
        QSqlQuery q(f.dm.DB.connection());
        QVERIFY(q.exec("INSERT INTO kategoria (id, nev, kep, ord) VALUES (1, 'munka', 92, 1)"));
        const qint64 id = f.add(meeting(dtv::encode(2026, 12, 9), dtv::encodeTime(14, 0)));
        f.show(id);
        QCOMPARE(f.window.windowTitle(), QStringLiteral("Figyelmeztetés"));
        QCOMPARE(f.window.Lmikor->text(), QStringLiteral("ma 14:00"));
        QCOMPARE(f.window.Lugyintezo->text(), QStringLiteral("Anna"));
        QCOMPARE(f.window.Lkategoria->text(), QStringLiteral("munka"));
        QCOMPARE(f.window.Lleiras->text(), QStringLiteral("Üzleti megbeszélés"));
        // The window opens short, with the extra area hidden until "not done" is clicked.
        QCOMPARE(f.window.height(), TFalert::kShortHeight);
        QVERIFY(f.window.Plegkozelebb->isHidden());

        // Answered only by its buttons: the window manager is asked for no close box.
        QVERIFY(f.window.windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(!(f.window.windowFlags() & Qt::WindowCloseButtonHint));
        const int top = f.window.geometry().top();
        QTest::mouseClick(f.window.SBnincsmegelintezve, Qt::LeftButton);
        QCOMPARE(f.window.height(), TFalert::kLongHeight);
        // Growing to the long height moves the top edge up by 80 pixels.
        QCOMPARE(f.window.geometry().top(), top - 80);
        QVERIFY(f.window.SBnincsmegelintezve->isHidden());
        QVERIFY(f.window.Llejar->isVisible());
        QCOMPARE(f.window.RGButtons->buttons().size(), 8);
        QVERIFY(f.choice(1)->property("red").toBool());
        QVERIFY(!f.choice(0)->property("red").toBool());
        QVERIFY(!f.choice(7)->property("red").toBool());
        QCOMPARE(f.choice(7)->text(), QStringLiteral("amikor lejár"));
        // No choice is preselected, so nothing is stored until a button is clicked.
        QVERIFY(f.window.RGButtons->checkedButton() == nullptr);
    }

    // Both answers are read whole in every language.
    void answerButtonsFitTheirCaptions_data() { AddShippedLanguageRows(); }

    void answerButtonsFitTheirCaptions()
    {
        QFETCH(int, lcid);
        FixedClock clock(2026, 12, 9, 13, 58);
        AlertFixture f;
        Languages::instance().scanFolder(TempProgramFolder::sourceData(QString()));
        Languages::instance().setLanguage(lcid);
        f.show(f.add(meeting(dtv::encode(2026, 12, 9), dtv::encodeTime(14, 0))));
        for (TGomb* button : {f.window.SBnincsmegelintezve, f.window.SBelintezve}) {
            // Each answer button must be at least its size hint and at least 120 pixels wide,
            // whatever the language's caption.
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
            QVERIFY(button->width() >= 120);
        }
    }

    void choicesStoreTheNextReminder_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QVariant>("expected");
        const DateTimeValue now = dtv::encode(2026, 12, 9, 13, 58);
        const double minute = 1.0 / 1440;
        QTest::newRow("soha") << 0 << QVariant();
        QTest::newRow("5 perc") << 1 << QVariant(now + 5 * minute);
        QTest::newRow("30 perc") << 2 << QVariant(now + 30 * minute);
        QTest::newRow("1 óra") << 3 << QVariant(now + 60 * minute);
        QTest::newRow("1 nap") << 4 << QVariant(now + 1);
        QTest::newRow("2 nap") << 5 << QVariant(now + 2);
        QTest::newRow("1 hét") << 6 << QVariant(now + 7);
        // The meeting was due yesterday at 14:00, and this choice is expected to store that time
        // plus one second.
        QTest::newRow("amikor lejár, already past")
            << 7 << QVariant(dtv::encode(2026, 12, 8, 14, 0) + 1.0 / 86400);
    }

    void choicesStoreTheNextReminder()
    {
        QFETCH(int, index);
        QFETCH(QVariant, expected);
        FixedClock clock(2026, 12, 9, 13, 58);
        AlertFixture f;
        const qint64 id = f.add(meeting(dtv::encode(2026, 12, 8), dtv::encodeTime(14, 0)));
        f.show(id);
        QTest::mouseClick(f.window.SBnincsmegelintezve, Qt::LeftButton);
        f.choice(index)->click();
        QVERIFY(!f.window.isVisible());
        // A postponing choice closes the window and reports -1. It sets alert_volt to 1 but leaves
        // elintezve empty.
        QCOMPARE(f.answers, QList<qint64>{-1});
        const QVariant stored = f.field(id, "alert_next");
        if (expected.isNull())
            QVERIFY(stored.isNull());
        else
            QVERIFY(qAbs(stored.toDouble() - expected.toDouble()) < 1e-9);
        QCOMPARE(f.field(id, "alert_volt").toInt(), 1);
        QVERIFY(f.field(id, "elintezve").isNull());
    }

    void doneCompletesAndSelectsTheNextOccurrence()
    {
        FixedClock clock(2026, 12, 9, 8, 0);
        AlertFixture f;
        QVariantMap daily = meeting(dtv::encode(2026, 12, 9), dtv::encodeTime(8, 0));
        daily.insert("ism_tip", 1);
        const qint64 id = f.add(daily);
        f.show(id);
        QTest::mouseClick(f.window.SBelintezve, Qt::LeftButton);
        QVERIFY(!f.window.isVisible());
        QVERIFY(!f.field(id, "elintezve").isNull());
        QCOMPARE(f.answers.size(), 1);
        const qint64 next = f.answers[0];
        QVERIFY(next > id);
        QCOMPARE(f.field(next, "datum_tol").toDouble(), dtv::encode(2026, 12, 10));
    }

    void onlyAnAnswerCloses()
    {
        AlertFixture f;
        f.show(f.add(meeting(dtv::encode(2026, 12, 9), 0.5)));
        // Closing, Esc, Alt+F4 and reject all leave the window open; only an answer button closes
        // it.
        f.window.close();
        QVERIFY(f.window.isVisible());
        QTest::keyClick(&f.window, Qt::Key_Escape);
        QVERIFY(f.window.isVisible());
        QTest::keyClick(&f.window, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(f.window.isVisible());
        f.window.reject();
        QVERIFY(f.window.isVisible());
        QVERIFY(!(f.window.windowFlags() & Qt::WindowCloseButtonHint));
        QTest::mouseClick(f.window.SBelintezve, Qt::LeftButton);
        QVERIFY(!f.window.isVisible());
    }

    void deletedTodoOnlyRefreshes()
    {
        AlertFixture f;
        const qint64 id = f.add(meeting(dtv::encode(2026, 12, 9), 0.5));
        QSqlQuery q(f.dm.DB.connection());
        QVERIFY(q.exec(QStringLiteral("DELETE FROM todo WHERE id = %1").arg(id)));
        // The row is already gone, so the labels stay empty.
        f.show(id);
        QVERIFY(f.window.Lleiras->text().isEmpty());
        QVERIFY(f.window.Lugyintezo->text().isEmpty());
        QTest::mouseClick(f.window.SBnincsmegelintezve, Qt::LeftButton);
        f.choice(1)->click();
        // The answer still reports -1 and does not put the row back.
        QCOMPARE(f.answers, QList<qint64>{-1});
        QSqlQuery count(f.dm.DB.connection());
        count.exec("SELECT count(*) FROM todo");
        count.next();
        QCOMPARE(count.value(0).toInt(), 0);
    }

    void soundOfTheTodoFollowsTheSetting()
    {
        AlertFixture f;
        // 40000 bytes of 0x10 in the recording format, wrapped as a WAV file.
        const QByteArray sound = WriteWav(RecordingFormat(), QByteArray(40000, '\x10'));
        QVariantMap row = meeting(dtv::encode(2026, 12, 9), 0.5);
        row.insert("hang", sound);
        const qint64 id = f.add(row);
        f.show(id);
        // The player holds exactly the stored bytes.
        QCOMPARE(f.window.RecPlay1->sound(), sound);
        QTest::mouseClick(f.window.SBelintezve, Qt::LeftButton);

        WriteSetting(f.dm, "hangok", false);
        f.show(id);
        QVERIFY(f.window.RecPlay1->sound().isEmpty()); // not even loaded
    }
};

QTEST_MAIN(TestAlertWindow)
#include "tst_alertwindow.moc"
