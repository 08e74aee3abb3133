#pragma once

#include <QHash>
#include <QString>

// Column widths the user set by hand, kept between runs in view.ini beside
// the diary (the setup table has a fixed set of rows). Only widths a user
// dragged are stored; the others follow the language.
class ColumnWidthStore
{
public:
    // `folder` is the diary's; `grid` names the table ("TForm1.DBG"); widths
    // are kept by column name.
    ColumnWidthStore(QString folder, QString grid);

    [[nodiscard]] QHash<QString, int> load() const;
    void save(const QString& column, int width) const;

private:
    [[nodiscard]] QString fileName() const;

    QString m_folder;
    QString m_grid;
};
