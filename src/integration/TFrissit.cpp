#include "integration/TFrissit.h"

#include "common/TextConstants.h"
#include "common/ui/MessageBoxes.h"
#include "storage/Database.h"
#include "storage/Settings.h"
#include "storage/TableCursor.h"

int ParseVersionNumber(const QString& version)
{
    // The second character is the separator and is not looked at.
    if (version.size() != 4)
        return -1;
    const QChar major = version[0];
    const QString minor = version.mid(2);
    if (!major.isDigit() || major.unicode() > u'9' || !minor[0].isDigit() || !minor[1].isDigit() ||
        minor[0].unicode() > u'9' || minor[1].unicode() > u'9')
        return -1;
    return (major.unicode() - u'0') * 100 + minor.toInt();
}

int TFrissit::VerzioInteger() const
{
    const int value = ParseVersionNumber(Verzio);
    if (value < 0) {
        ShowErrorBox(ConstText(u"STFrissitWrongVersion"));
        return 0;
    }
    return value;
}

void TFrissit::CheckDatabaseVersion()
{
    const int programVersion = VerzioInteger();
    const int diaryVersion = ReadInt(*SetupTable, SettingKey::reg_ver);
    if (diaryVersion >= programVersion)
        return;
    bool repair = false;
    if (OnNeedChangeDB)
        OnNeedChangeDB(diaryVersion, programVersion, repair);
    WriteSetting(*SetupTable, SettingKey::reg_ver, programVersion);
    if (repair && DB) {
        SetupTable->close();
        DB->repairInPlace();
        SetupTable->open();
    }
}

void TFrissit::NotifyDatabaseConversion()
{
    if (m_conversionNoticeShown)
        return;
    m_conversionNoticeShown = true;
    ShowInfoBox(ConstText(u"STFrissitNeedRepair"));
}
