// The list on generated diaries: a refresh (ids, summary and the first screen
// of rows) beside the bare engine running the same statements on the same
// file in the same run, and typing in the description filter of a shown list.
#include "BenchDiary.h"
#include "common/Clock.h"
#include "model/ListQuery.h"
#include "views/FilterPanel.h"
#include "views/ListView.h"
#include "views/TodoListModel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlDriver>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <vector>

namespace {

constexpr int kVisibleRows = 30;

// The diaries as they are in use: no statistics for the planner.
GeneratedDiary& listDiary(const benchmark::State& state)
{
    return diaryOf(int(state.range(0)), GeneratedDiary::AsInUse);
}

struct NamedFilter
{
    const char* name;
    std::function<ListFilter()> make;
};

const NamedFilter kFilters[] = {
    {"Default", [] { return ListFilter(); }},
    {"DoneShown",
     [] {
         ListFilter f;
         f.showDone = true;
         return f;
     }},
    {"TwoLetterDescription",
     [] {
         ListFilter f;
         f.leiras = QStringLiteral("ás");
         return f;
     }},
    {"TwoLetterDescriptionDoneShown",
     [] {
         ListFilter f;
         f.leiras = QStringLiteral("ás");
         f.showDone = true;
         return f;
     }},
    {"CanBeDoneThisWeek",
     [] {
         ListFilter f;
         f.when = ListFilter::CanThisWeek;
         return f;
     }},
    {"MustBeDoneThisWeek",
     [] {
         ListFilter f;
         f.when = ListFilter::MustThisWeek;
         return f;
     }},
    {"ByStartDoneShown",
     [] {
         ListFilter f;
         f.order = ListFilter::ByStart;
         f.showDone = true;
         return f;
     }},
    {"ByCreation",
     [] {
         ListFilter f;
         f.order = ListFilter::ByCreation;
         return f;
     }},
};

void showFirstScreen(TodoListModel& model)
{
    const int rows = std::min(model.rowCount(), kVisibleRows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < TodoListModel::ColumnCount; ++column) {
            benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::DisplayRole));
            benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::BackgroundRole));
        }
    }
}

// What Zirpa does for a refresh: the id pass with the summary, then the
// first screen's rows read and their texts made.
void Ours(benchmark::State& state, const ListFilter& filter)
{
    GeneratedDiary& diary = listDiary(state);
    TodoListModel model(diary.dm.DB);
    for (auto _ : state) {
        model.setQuery(BuildListQueryText(filter, Today()));
        showFirstScreen(model);
        benchmark::DoNotOptimize(model.listedMinutes());
    }
    state.counters["rows"] = model.rowCount();
}

sqlite3* handleOf(Database& db)
{
    return *static_cast<sqlite3* const*>(db.connection().driver()->handle().data());
}

sqlite3_stmt* prepared(sqlite3* sqlite, const QString& sql, const QVariantMap& params)
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(sqlite, text.constData(), int(text.size()), &statement, nullptr) !=
        SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(sqlite));
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        const int position = sqlite3_bind_parameter_index(statement, it.key().toUtf8().constData());
        if (it.value().typeId() == QMetaType::Double)
            sqlite3_bind_double(statement, position, it.value().toDouble());
        else
            sqlite3_bind_text16(statement, position, it.value().toString().utf16(),
                                int(it.value().toString().size() * 2), SQLITE_TRANSIENT);
    }
    return statement;
}

// The least the engine must do for the same refresh: step through the same
// id statement reading both columns, then read every column of the first
// screen's block of rows.
void Bare(benchmark::State& state, const ListFilter& filter)
{
    GeneratedDiary& diary = listDiary(state);
    sqlite3* sqlite = handleOf(diary.dm.DB);
    std::vector<sqlite3_int64> ids;
    for (auto _ : state) {
        const ListQueryText query = BuildListQueryText(filter, Today());
        ids.clear();
        double minutes = 0;
        sqlite3_stmt* scan = prepared(sqlite, query.idStatement(), query.params);
        while (sqlite3_step(scan) == SQLITE_ROW) {
            ids.push_back(sqlite3_column_int64(scan, 0));
            minutes += sqlite3_column_double(scan, 1);
        }
        sqlite3_finalize(scan);
        benchmark::DoNotOptimize(minutes);

        QStringList block;
        for (size_t i = 0; i < std::min<size_t>(ids.size(), TodoListModel::kBlockRows); ++i)
            block << QString::number(ids[i]);
        sqlite3_stmt* rows = prepared(
            sqlite,
            ListSelectText() + QStringLiteral(" WHERE todo.id IN (") + block.join(u',') + u')', {});
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                if (sqlite3_column_type(rows, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(rows, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(rows, c));
            }
        }
        sqlite3_finalize(rows);
    }
    state.counters["rows"] = double(ids.size());
}

// The description filter of a list shown in a window, wired as the main
// window wires it.
struct ShownList
{
    explicit ShownList(Database& db) : filters(db), list(db, filters)
    {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(&list, 1);
        layout->addWidget(&filters);
        window.resize(1000, 700);
        QObject::connect(&filters, &FilterPanel::filtersChanged, &list, [this] {
            list.BuildListQuery();
            ++refreshes;
        });
        filters.FillCategoryFilter(-1);
        window.show();
        list.BuildListQuery();
        QCoreApplication::processEvents();
    }

    void type(QChar c)
    {
        QLineEdit* edit = filters.Eszur_leiras;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
        QCoreApplication::sendEvent(edit, &release);
    }

    // Runs the event loop until the list has followed the typing and is painted.
    void waitForList()
    {
        while (filters.typingRefreshPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }

    QWidget window;
    FilterPanel filters;
    ListView list;
    int refreshes = 0;
};

// One keystroke in the description filter: what the window does before the
// next key can come.
void OneKeystroke(benchmark::State& state)
{
    GeneratedDiary& diary = listDiary(state);
    ShownList shown(diary.dm.DB);
    shown.filters.Eszur_leiras->setFocus();
    int typed = 0;
    for (auto _ : state) {
        shown.type(QChar(char16_t(u'a' + typed % 26)));
        if (++typed % 40 == 0) {
            state.PauseTiming();
            shown.filters.Eszur_leiras->clear();
            state.ResumeTiming();
        }
    }
    // Only the clearing refreshes: no keystroke refreshed the list by itself.
    state.counters["refreshes_by_keys"] = shown.refreshes - typed / 40;
    shown.filters.Eszur_leiras->clear();
}

// A word typed into the description filter of a shown list, up to the list
// following it and painted: the main thread's work, the pause not counted.
void TypingAWord(benchmark::State& state)
{
    GeneratedDiary& diary = listDiary(state);
    ShownList shown(diary.dm.DB);
    shown.filters.Eszur_leiras->setFocus();
    int words = 0;
    int refreshes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.filters.Eszur_leiras->clear();
        QCoreApplication::processEvents();
        const int before = shown.refreshes;
        state.ResumeTiming();
        for (QChar c : QStringLiteral("megb"))
            shown.type(c);
        shown.waitForList();
        refreshes += shown.refreshes - before;
        ++words;
    }
    state.counters["refreshes_per_word"] = double(refreshes) / words;
    state.counters["rows"] = shown.list.rowCount();
}

void registerBenchmarks()
{
    for (const NamedFilter& filter : kFilters) {
        const ListFilter f = filter.make();
        for (const auto& [kind, run] : {std::pair{"ours", &Ours}, std::pair{"bare", &Bare}}) {
            benchmark::RegisterBenchmark((std::string("List/") + filter.name + '/' + kind).c_str(),
                                         [run = run, f](benchmark::State& state) { run(state, f); })
                ->Arg(10000)
                ->Arg(100000)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly();
        }
    }
    benchmark::RegisterBenchmark("Typing/OneKeystroke", OneKeystroke)
        ->Arg(100000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Typing/AWordThenThePause", TypingAWord)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerBenchmarks();
    return RunBenchmarksOnGeneratedDiaries(argc, argv);
}
