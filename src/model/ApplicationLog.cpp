#include "model/ApplicationLog.h"

#include "common/Clock.h"
#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "common/ZonedTime.h"
#include "model/TodoRecord.h"
#include "storage/Query.h"
#include "storage/ScopedOpen.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"

#include <cmath>

namespace {

const QString kCreate = QStringLiteral("create");
const QString kDestroy = QStringLiteral("destroy");

// The start row of a closing window is the newest row with its id; only a
// row still without a duration gets one. Only a close settles it: the start
// of a window that reuses an old id must not stamp the old window's close
// row with the minutes since.
void settleStartRowDuration(TDM& dm, qint64 ablakid, DateTimeValue now)
{
    Query newest(dm.DB);
    newest.setSql(QStringLiteral(
        "SELECT id, duration, letrehozva FROM todo WHERE ablakid=:ablakid ORDER BY id DESC LIMIT 1"));
    newest.setParam(QStringLiteral("ablakid"), ablakid);
    newest.open();
    if (newest.eof() || newest.value(QStringLiteral("duration")).toLongLong() != 0)
        return;
    const QVariant started = newest.value(QStringLiteral("letrehozva"));
    bool ok = false;
    const double start = started.toDouble(&ok);
    if (started.isNull() || !ok || !std::isfinite(start))
        return;
    // Real minutes, so that a daylight-saving change in between counts right.
    const qint64 seconds = InstantOfLocal(start).secsTo(InstantOfLocal(now));
    const qint64 minutes = std::max<qint64>(0, qRound64(double(seconds) / 60.0));
    Query update(dm.DB);
    update.setSql(QStringLiteral("UPDATE todo SET duration=:minutes WHERE id=:id AND duration=0"));
    update.setParam(QStringLiteral("minutes"), minutes);
    update.setParam(QStringLiteral("id"), newest.value(QStringLiteral("id")));
    update.exec();
}

std::optional<QString> descriptionOf(const ApplicationLogEvent& event)
{
    if (event.uzenet == kCreate)
        return ConstText(u"SXZirpaSoftwareStart") + QLatin1Char(' ') + event.title;
    if (event.uzenet == kDestroy)
        return ConstText(u"SXZirpaSoftwareClose") + QLatin1Char(' ') + event.title;
    return std::nullopt;
}

qint64 runCategory(TDM& dm)
{
    try {
        return ReadInt(dm, SettingKey::futtatas_kategoria);
    } catch (const ZirpaError&) {
        return -1; // matches no category
    }
}

} // namespace

void LogApplicationEvent(TDM& dm, const ApplicationLogEvent& event)
{
    const DateTimeValue now = Now();
    const DateTimeValue today = dtv::datePart(now); // one reading of the clock
    Transaction transaction(dm.DB);
    if (event.uzenet == kDestroy)
        settleStartRowDuration(dm, event.ablakid, now);

    TodoRecord r;
    r.leiras = descriptionOf(event);
    r.elintezve = now;
    r.letrehozva = now;
    r.ugyintezo = QString();
    r.kategoria = runCategory(dm);
    r.datum_tol = today;
    r.datum_ig = today;
    r.ido_tol = dtv::timeToSecond(dtv::timePart(now));
    r.ido_ig = r.ido_tol;
    r.prioritas = 3;
    r.tip = TodoKind::AtMoment;
    r.duration = 0;
    r.alert_nappalelotte = 1;
    r.ablakid = event.ablakid;

    TableCursor& t = dm.Ttodo;
    const ScopedOpen open(t);
    t.append();
    WriteTodoRecord(t, r);
    t.post();
    transaction.commit();
}
