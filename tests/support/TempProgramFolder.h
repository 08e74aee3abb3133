#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away program folder for one test: a fresh zirpa.abs built from
// data/schema.sql, and on request the built nevnap.abs and language files.
class TempProgramFolder
{
public:
    enum Content { DiaryOnly, WithNameDays, WithLanguages, Everything };

    explicit TempProgramFolder(Content content = DiaryOnly);

    [[nodiscard]] bool isValid() const { return m_dir.isValid(); }
    // The folder, ending in "/".
    [[nodiscard]] QString path() const { return m_dir.path() + u'/'; }
    [[nodiscard]] QString file(const QString& name) const { return path() + name; }
    void writeFile(const QString& name, const QByteArray& content) const;

    [[nodiscard]] static QString sourceData(const QString& name);
    [[nodiscard]] static QString stageFile(const QString& name);

private:
    QTemporaryDir m_dir;
};

[[nodiscard]] QByteArray FileBytes(const QString& fileName);
