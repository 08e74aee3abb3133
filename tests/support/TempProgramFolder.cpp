/*
 * Builds a throw-away program folder for one test. The constructor creates zirpa.abs inside a
 * QTemporaryDir from the source schema script, then copies the staged nevnap.abs and the source
 * language files when the Content value asks for them. sourceData and stageFile resolve names
 * against directories fixed at build time.
 */
#include "support/TempProgramFolder.h"

#include "storage/SchemaScript.h"

#include <QDir>
#include <QFile>

TempProgramFolder::TempProgramFolder(Content content)
{
    // If the temporary directory could not be made, the folder stays empty; callers check isValid
    // before using it.
    if (!m_dir.isValid())
        return;
    CreateDatabaseFromScript(file(QStringLiteral("zirpa.abs")),
                             sourceData(QStringLiteral("schema.sql")));
    // Everything takes both branches, so it gets the name-day file and both language files.
    if (content == WithNameDays || content == Everything)
        QFile::copy(stageFile(QStringLiteral("nevnap.abs")), file(QStringLiteral("nevnap.abs")));
    if (content == WithLanguages || content == Everything) {
        for (const char* name : {"en.lng", "ge.lng"})
            QFile::copy(sourceData(QLatin1StringView(name)), file(QLatin1StringView(name)));
    }
}

void TempProgramFolder::writeFile(const QString& name, const QByteArray& content) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

QString TempProgramFolder::sourceData(const QString& name)
{
    return QDir(QStringLiteral(ZIRPA_SOURCE_DATA_DIR)).filePath(name);
}

QString TempProgramFolder::stageFile(const QString& name)
{
    return QDir(QStringLiteral(ZIRPA_STAGE_DIR)).filePath(name);
}

QByteArray FileBytes(const QString& fileName)
{
    QFile f(fileName);
    // A file that cannot be opened reads as an empty array, so a missing file compares equal to
    // empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
