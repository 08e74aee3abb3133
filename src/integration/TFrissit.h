#pragma once

#include <QString>

#include <functional>

class Database;
class TableCursor;

// The update component: carries the program's version, brings a diary of an
// older version up to date at start, and asks the update server whether a
// newer program exists.
class TFrissit
{
public:
    QString ExeName;
    QString Verzio = QStringLiteral("1.10");
    TableCursor* SetupTable = nullptr;
    Database* DB = nullptr;
    int Sugo_cid = -1;
    // The server's check and download addresses (https://host/vercheck.php).
    QString Url_check;
    QString Url_download;
    // No message of its own for a failed or up-to-date check.
    bool Silent = true;
    // How long the check may hold the start.
    int TimeoutMs = 5000;
    // The program file a download keeps a copy of (ExeName + "_regi" beside it).
    QString ProgramFolder;
    // (ver_regi, ver_uj, kell_repair): raised when the diary is older than the program.
    std::function<void(int, int, bool&)> OnNeedChangeDB;

    // "2.20" gives 220; a malformed version shows the error box and gives 0.
    [[nodiscard]] int VerzioInteger() const;

    // Raises OnNeedChangeDB when reg_ver is below the program's version, then
    // records the version and repairs the file when the handler asked for it.
    void CheckDatabaseVersion();

    // The notice before a long conversion, once per run.
    void NotifyDatabaseConversion();

    // Asks the server; offers a newer version in TFujdonsag. True when the
    // user chose to download it: the program copy is kept as ExeName_regi,
    // the download page opened, and the program is to end.
    bool CheckForUpdate();

private:
    bool m_conversionNoticeShown = false;
};

// The version number of a text "d.dd" (any separator), -1 when malformed.
[[nodiscard]] int ParseVersionNumber(const QString& version);
