#include "storage/SchemaScript.h"

#include "common/ZirpaError.h"
#include "storage/Database.h"

#include <QFile>

QString ReadTextFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ZirpaError(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

void CreateDatabaseFromScript(const QString& fileName, const QString& scriptFile)
{
    const QString script = ReadTextFile(scriptFile);
    const QString building = fileName + QStringLiteral(".building");
    QFile::remove(building);
    {
        Database db(QStringLiteral("build"));
        db.setFileName(building);
        db.open(Database::Access::Create);
        db.execScript(script);
        db.flush();
        db.close();
    }
    QFile::remove(fileName);
    if (!QFile::rename(building, fileName))
        throw ZirpaError(QStringLiteral("%1: cannot be written").arg(fileName));
}
