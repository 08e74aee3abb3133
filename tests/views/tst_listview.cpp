#include "common/Clock.h"
#include "common/Languages.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"
#include "views/FilterPanel.h"
#include "views/ListView.h"
#include "views/TodoListModel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

const DateTimeValue kToday = dtv::encode(2026, 12, 9);

// The list and the filter panel in a window, wired as the main window wires
// them; the rows are listed by deadline, so their ids come in this order.
struct ShownList
{
    ShownList()
    {
        dm.openMain(folder.path());
        const char* const texts[] = {"kifli", "bevásárlás", "kirándulás", "mosás", "Kicsi Anna"};
        for (int i = 0; i < int(std::size(texts)); ++i)
            ids << AddTodo(dm, {{"leiras", QString::fromUtf8(texts[i])},
                                {"tip", 2},
                                {"datum_ig", kToday + i},
                                {"ido_ig", 0.5},
                                {"duration", 10 * (i + 1)}});
        filters = new FilterPanel(dm.DB, &window);
        list = new ListView(dm.DB, *filters, &window);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(list, 1);
        layout->addWidget(filters);
        QObject::connect(filters, &FilterPanel::filtersChanged, list, &ListView::BuildListQuery);
        filters->FillCategoryFilter(-1);
        window.show();
        list->BuildListQuery();
    }

    QList<qint64> listed() const
    {
        QList<qint64> found;
        for (int row = 0; row < list->rowCount(); ++row)
            found << list->model().idAt(row);
        return found;
    }

    FixedClock clock{kToday + dtv::encodeTime(8, 0)};
    TempProgramFolder folder;
    TDM dm;
    QWidget window;
    FilterPanel* filters = nullptr;
    ListView* list = nullptr;
    QList<qint64> ids;
};

} // namespace

class TestListView : public QObject
{
    Q_OBJECT

private slots:
    void init() { Languages::instance().reset(); }

    // Keystrokes only start the pause; the list follows the text once, after
    // the typing stopped, keeps its current row by id, and the summary comes
    // with it. A burst of keys is one refresh, for the last text.
    void typingRefreshesOnceItPauses()
    {
        ShownList s;
        QVERIFY(s.list->selectId(s.ids[2])); // "kirándulás", third row
        QSignalSpy refreshes(s.filters, &FilterPanel::filtersChanged);
        QSignalSpy resets(&s.list->model(), &QAbstractItemModel::modelReset);

        QTest::keyClicks(s.filters->Eszur_leiras, QStringLiteral("k"));
        QCoreApplication::processEvents();
        QTest::keyClicks(s.filters->Eszur_leiras, QStringLiteral("i"));
        QVERIFY(s.filters->typingRefreshPending());
        QCOMPARE(refreshes.count(), 0);
        QCOMPARE(s.list->rowCount(), 5); // still the list before the typing

        QTRY_COMPARE(refreshes.count(), 1);
        QVERIFY(!s.filters->typingRefreshPending());
        QCOMPARE(resets.count(), 1);
        QCOMPARE(s.listed(), (QList<qint64>{s.ids[0], s.ids[2], s.ids[4]}));
        QCOMPARE(s.list->currentId(), s.ids[2]); // now the second row
        QCOMPARE(s.filters->Pstatus_o1->text(), QStringLiteral("3 db"));
        QCOMPARE(s.filters->Pstatus_o2->text(), QStringLiteral("90 perc"));

        QTest::qWait(2 * FilterPanel::kTypingPauseMs);
        QCOMPARE(refreshes.count(), 1); // nothing more once the list followed
    }

    // A text the program sets, a click or any other filter refreshes at once,
    // with the text as it stands; the refresh the typing waited for is then
    // dropped, not run a second time.
    void otherChangesRefreshAtOnceAndTakeTheTyping_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<int>>("listed"); // positions in ShownList::ids
        QTest::newRow("text set by the program") << "setText" << QList<int>{1, 2, 3};
        QTest::newRow("done ones shown too") << "click" << QList<int>{0, 2, 4};
    }

    void otherChangesRefreshAtOnceAndTakeTheTyping()
    {
        QFETCH(QString, change);
        QFETCH(QList<int>, listed);
        ShownList s;
        QSignalSpy refreshes(s.filters, &FilterPanel::filtersChanged);
        QTest::keyClicks(s.filters->Eszur_leiras, QStringLiteral("ki"));
        QVERIFY(s.filters->typingRefreshPending());
        if (change == u"setText")
            s.filters->Eszur_leiras->setText(QStringLiteral("á"));
        else
            s.filters->CHBszur_elintezve1->click();
        QCOMPARE(refreshes.count(), 1);
        QVERIFY(!s.filters->typingRefreshPending());
        QList<qint64> expected;
        for (int position : listed)
            expected << s.ids[position];
        QCOMPARE(s.listed(), expected);
        QTest::qWait(2 * FilterPanel::kTypingPauseMs);
        QCOMPARE(refreshes.count(), 1);
    }
};

QTEST_MAIN(TestListView)
#include "tst_listview.moc"
