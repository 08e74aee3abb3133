/*
 * Fixtures for the refused-diary tests. They damage one table's first page in a copy of the
 * diary's bytes, narrow permissions so only the owner may write, and open a diary in a forked
 * child. The child runs optionally as nobody, and its result comes back as text through a pipe.
 */
#include "support/DiaryFixtures.h"

#include "common/ZirpaError.h"
#include "storage/Database.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QSqlQuery>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

QByteArray WithPageDamaged(const QString& diaryFile, const QString& table)
{
    qsizetype page = 0;
    qsizetype pageSize = 0;
    {
        Database raw(QStringLiteral("page-of-%1").arg(table));
        raw.setFileName(diaryFile);
        raw.open(Database::Access::ReadOnly);
        QSqlQuery q(raw.connection());
        q.prepare(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"));
        q.addBindValue(table);
        page = q.exec() && q.next() ? q.value(0).toInt() : 0;
        pageSize = q.exec(QStringLiteral("PRAGMA page_size")) && q.next() ? q.value(0).toInt() : 0;
    }
    QByteArray bytes = FileBytes(diaryFile);
    // Page 1 holds the file header and sqlite_master, and SQLite pages are at least 512 bytes; a
    // file too short for the page gives empty bytes too.
    if (page < 2 || pageSize < 512 || bytes.size() < page * pageSize)
        return {};
    // Pages are numbered from 1: root page 3 with size 4096 fills bytes 8192 to 12287.
    for (qsizetype i = (page - 1) * pageSize; i < page * pageSize; ++i)
        bytes[i] = char(0x5A);
    return bytes;
}

bool MakeDiaryReadOnlyForOthers(const TempProgramFolder& folder)
{
    // Other users keep read and search on the folder but lose write, so as nobody neither the file
    // nor a new file beside it can be written.
    return QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadOther |
                                                    QFile::ExeOther) &&
           QFile::setPermissions(folder.file(QStringLiteral("zirpa.abs")),
                                 QFile::ReadOwner | QFile::ReadOther);
}

QString OpenDiaryInChild(const QString& folder, bool asNobody)
{
    const passwd* nobody = ::getpwnam("nobody");
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        QByteArray answer = "opened";
        if (!asNobody ||
            (nobody && ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0)) {
            try {
                TDM dm;
                dm.openMain(folder);
            } catch (const ZirpaError& e) {
                answer = e.message().toUtf8();
            }
        } else {
            answer = "setuid failed";
        }
        (void)!::write(pipeEnds[1], answer.constData(), size_t(answer.size()));
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray answer;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    return QString::fromUtf8(answer);
}
