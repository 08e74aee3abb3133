// The whole program on a generated diary of 100 000 to-dos: a cold start up
// to the painted list, and the resident memory after paging through every
// row of the list and hiding to the tray. Each start is a process of its own
// (this program started again with --start), so nothing of one start helps
// the next.
#include "BenchDiary.h"
#include "app/TForm1.h"
#include "common/ui/ErrorBoundary.h"
#include "common/ui/Prompter.h"
#include "dialogs/TFtodo_varazslo.h"
#include "views/FilterPanel.h"
#include "views/ListView.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

constexpr int kTodos = 100000;

// A box during a measured start would wait for ever: it is written out instead.
class ReportingPrompter : public Prompter
{
public:
    void showMessage(MessageKind, const QString& title, const QString& text) override
    {
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(title), qPrintable(text));
    }
    bool askYesNo(const QString& question) override
    {
        std::fprintf(stderr, "question: %s\n", qPrintable(question));
        return false;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return {};
    }
};

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1 << 20)
                             : -1;
}

// Notes the first time the list's grid is painted with rows in it.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(ListView& list) : m_list(list)
    {
        list.DBG->viewport()->installEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_list.rowCount() > 0)
            painted = true;
        return QObject::eventFilter(watched, event);
    }

private:
    ListView& m_list;
};

void report(const char* what, double value)
{
    std::printf("%s %.3f\n", what, value);
    std::fflush(stdout);
}

// The start as the program makes it, the single-copy channel aside: the
// windows, the diary, the start sequence, the window shown. Prints the
// moment the list is painted, and with --memory the resident memory after
// each step: every to-do listed and paged through, the list rebuilt as it
// was at the start, the window hidden to the tray.
int startedProgram(int argc, char** argv, const QString& folder, bool memory)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    ZirpaApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ReportingPrompter prompter;
    ScopedPrompter prompts(prompter);
    TDM dm;
    TForm1 form(dm, folder);
    form.openDatabases();
    TFtodo_varazslo wizard(dm);
    form.setWizard(&wizard);
    // The generated diary has alerts long due; their window would wait for an
    // answer, and it is no part of the list.
    form.setAlertHandler([](qint64) {});
    form.runStartSequence();
    PaintWatch watch(*form.listView);
    form.showAtStart(false);
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    report("painted_ms", double(sinceStart.nsecsElapsed()) / 1e6);
    if (!memory)
        return 0;

    report("rss_shown_mb", residentMegabytes());
    form.filterPanel->CHBszur_elintezve1->click(); // every to-do, done ones too
    QScrollBar* bar = form.listView->DBG->verticalScrollBar();
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep()) {
        bar->setValue(value);
        QCoreApplication::processEvents();
    }
    report("rows", form.listView->rowCount());
    report("kept_rows", form.listView->model().keptRowCount());
    report("rss_paged_mb", residentMegabytes());
    form.filterPanel->CHBszur_elintezve1->click(); // back to the pending ones: the list is rebuilt
    QCoreApplication::processEvents();
    report("rss_rebuilt_mb", residentMegabytes());
    form.hideToTray();
    QCoreApplication::processEvents();
    report("rss_tray_mb", residentMegabytes());
    return 0;
}

// A program folder: the generated diary, closed, as the program finds it.
struct ProgramFolder
{
    ProgramFolder()
    {
        GeneratedDiary diary(kTodos, GeneratedDiary::AsInUse);
        // The first start's example data and questions are behind it.
        diary.dm.DB.exec(QStringLiteral("UPDATE setup SET v_logical = 1 WHERE nev = 'reg_dl'"));
        diary.dm.closeMain();
        const QString from = diary.dir.path();
        for (const QString& name : QDir(from).entryList(QDir::Files))
            QFile::copy(from + u'/' + name, dir.filePath(name));
        const QDir stage(QStringLiteral(ZIRPA_STAGE_DIR));
        for (const QString& name : stage.entryList({QStringLiteral("*.lng")}, QDir::Files))
            QFile::copy(stage.filePath(name), dir.filePath(name));
    }
    QTemporaryDir dir;
    QTemporaryDir home; // the desktop's folders of the started program
};

ProgramFolder& programFolder()
{
    static ProgramFolder folder;
    return folder;
}

// Starts this program again to make one start; gives back its report lines.
QMap<QString, double> start(bool memory, qint64* nanoseconds)
{
    ProgramFolder& folder = programFolder();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder.home.filePath(QStringLiteral("data")));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--start"), folder.dir.path() + u'/'};
    if (memory)
        arguments << QStringLiteral("--memory");
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QMap<QString, double> lines;
    while (child.waitForReadyRead(60000) || child.canReadLine()) {
        while (child.canReadLine()) {
            const QList<QByteArray> line = child.readLine().trimmed().split(' ');
            if (line.size() == 2)
                lines.insert(QString::fromUtf8(line[0]), line[1].toDouble());
            if (line[0] == "painted_ms" && nanoseconds)
                *nanoseconds = clock.nsecsElapsed();
        }
        if (child.state() == QProcess::NotRunning)
            break;
    }
    child.waitForFinished(60000);
    return lines;
}

void ColdStartToPaintedList(benchmark::State& state)
{
    programFolder();
    for (auto _ : state) {
        qint64 nanoseconds = 0;
        const QMap<QString, double> lines = start(false, &nanoseconds);
        if (!lines.contains(QStringLiteral("painted_ms"))) {
            state.SkipWithError("the started program painted no list");
            break;
        }
        state.SetIterationTime(double(nanoseconds) / 1e9);
        state.counters["in_process_ms"] = lines.value(QStringLiteral("painted_ms"));
    }
}

void TrayMemoryAfterPaging(benchmark::State& state)
{
    programFolder();
    for (auto _ : state) {
        const QMap<QString, double> lines = start(true, nullptr);
        if (!lines.contains(QStringLiteral("rss_tray_mb"))) {
            state.SkipWithError("the started program did not finish paging");
            break;
        }
        for (auto it = lines.constBegin(); it != lines.constEnd(); ++it)
            state.counters[it.key().toStdString()] = it.value();
    }
}

BENCHMARK(ColdStartToPaintedList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(TrayMemoryAfterPaging)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--start") == 0) {
        const bool memory = argc >= 4 && std::strcmp(argv[3], "--memory") == 0;
        return startedProgram(argc, argv, QString::fromLocal8Bit(argv[2]), memory);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
