/*
 * Builds the name-day table from a plain text file and finds names in it by a case-folded key kept
 * in column kulcs. Building and lookup both go through NameDayKey, so a name matches regardless of
 * surrounding spaces or letter case.
 */
#include "storage/NameDays.h"

#include "common/ZirpaError.h"
#include "storage/Database.h"
#include "storage/SchemaScript.h"
#include "storage/TableCursor.h"
#include "storage/Transaction.h"

#include <QFile>

QString NameDayKey(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

bool LocateNameDay(TableCursor& nevnap, const QString& name)
{
    return nevnap.locate(QStringLiteral("kulcs"), NameDayKey(name));
}

void CreateNameDayDatabase(const QString& fileName, const QString& schemaFile,
                           const QString& namesFile)
{
    // The names file is read before the database file is created from the schema.
    const QStringList lines = ReadTextFile(namesFile).split(u'\n');
    CreateDatabaseFromScript(fileName, schemaFile);

    Database db(QStringLiteral("nevnap-build"));
    db.setFileName(fileName);
    db.open(Database::Access::Shared);
    Transaction transaction(db);
    TableCursor names(db, QStringLiteral("nevnap"));
    names.open();
    int lineNumber = 0;
    for (const QString& raw : lines) {
        ++lineNumber;
        const QString line = raw.trimmed();
        // lineNumber counts blank and comment lines too, so an error names the line as it stands
        // in the file.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u';');
        // Example: "Ágota;02.05" passes; "Ágota" or "a;b;c" stops the build with the file name and
        // line number.
        if (fields.size() != 2 || fields[0].trimmed().isEmpty() || fields[1].trimmed().isEmpty())
            throw ZirpaError(
                QStringLiteral("%1:%2: expected Name;days").arg(namesFile).arg(lineNumber));
        names.append();
        names.setValue(QStringLiteral("nev"), fields[0].trimmed());
        names.setValue(QStringLiteral("nap"), fields[1].trimmed());
        // NameDayKey trims by itself, so the untrimmed field gives the same key as the trimmed
        // name.
        names.setValue(QStringLiteral("kulcs"), NameDayKey(fields[0]));
        names.post();
    }
    names.close();
    transaction.commit();
    db.close();
}
