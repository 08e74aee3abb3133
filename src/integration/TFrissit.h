#pragma once

#include <QString>

#include <functional>

class Database;
class TableCursor;

// The update component: carries the program's version and brings a diary of
// an older version up to date at start. (The check for a newer program comes
// with the network part.)
class TFrissit
{
public:
    QString ExeName;
    QString Verzio = QStringLiteral("1.10");
    TableCursor* SetupTable = nullptr;
    Database* DB = nullptr;
    int Sugo_cid = -1;
    // (ver_regi, ver_uj, kell_repair): raised when the diary is older than the program.
    std::function<void(int, int, bool&)> OnNeedChangeDB;

    // "2.20" gives 220; a malformed version shows the error box and gives 0.
    [[nodiscard]] int VerzioInteger() const;

    // Raises OnNeedChangeDB when reg_ver is below the program's version, then
    // records the version and repairs the file when the handler asked for it.
    void CheckDatabaseVersion();

    // The notice before a long conversion, once per run.
    void NotifyDatabaseConversion();

private:
    bool m_conversionNoticeShown = false;
};

// The version number of a text "d.dd" (any separator), -1 when malformed.
[[nodiscard]] int ParseVersionNumber(const QString& version);
